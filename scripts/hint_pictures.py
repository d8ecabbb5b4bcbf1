# Draws the hint pictures (content/sprites/hint_N.svg) and the demonstration's camera icon,
# composed from the game's own sprites and a few shapes of their own. Run again after changing
# the sprites they borrow.
import os
import re
S=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'sprites') + '/'
count=[0]
def embed(name, x, y, w, h=None, flip=False, rot=0, opacity=None):
    t=open(S+name+'.svg').read()
    m=re.search(r'viewBox="([\d.\- ]+)"', t)
    vx,vy,vw,vh=[float(v) for v in m.group(1).split()]
    inner=t[t.index('>', t.index('<svg'))+1:t.rindex('</svg>')]
    count[0]+=1; p='e%d_'%count[0]
    inner=re.sub(r'id="([^"]+)"', lambda mm: 'id="%s%s"'%(p,mm.group(1)), inner)
    inner=re.sub(r'url\(#([^)]+)\)', lambda mm: 'url(#%s%s)'%(p,mm.group(1)), inner)
    inner=re.sub(r'href="#([^"]+)"', lambda mm: 'href="#%s%s"'%(p,mm.group(1)), inner)
    if h is None: h=w*vh/vw
    sx=w/vw; sy=h/vh
    tr='translate(%g %g)'%(x,y)
    if rot: tr+=' rotate(%g %g %g)'%(rot,w/2,h/2)
    if flip: tr+=' translate(%g 0) scale(-1 1)'%w
    tr+=' scale(%g %g) translate(%g %g)'%(sx,sy,-vx,-vy)
    op=' opacity="%g"'%opacity if opacity is not None else ''
    return '<g transform="%s"%s>%s</g>'%(tr,op,inner)
CARD='''<defs><linearGradient id="cardSky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#2F6FB8"/><stop offset="1" stop-color="#7FC4F5"/></linearGradient></defs>
<rect x="6" y="6" width="388" height="388" rx="48" fill="#1A2A44" opacity="0.3"/>
<rect x="0" y="0" width="388" height="388" rx="48" fill="url(#cardSky)" stroke="#FFFFFF" stroke-width="10"/>'''
def card(*parts):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">\n'+CARD+'\n'+'\n'.join(parts)+'\n</svg>\n'
def ground(y=320):
    return '<path d="M5,%d L383,%d L383,340 Q383,383 340,383 L48,383 Q5,383 5,340 Z" fill="#6DBE45" stroke="#3E7A22" stroke-width="6"/>'%(y,y)
def arrow(x,y,size,angle,color='#FFC928'):
    # A fat arrow pointing up, turned by angle.
    return ('<g transform="translate(%g %g) rotate(%g) scale(%g)"><path d="M-16,40 L-16,0 L-38,0 L0,-44 L38,0 L16,0 L16,40 Z" fill="%s" stroke="#1A2A44" stroke-width="8" stroke-linejoin="round"/></g>')%(x,y,angle,size,color)
def crate(x,y,s):
    return ('<g transform="translate(%g %g) scale(%g)"><rect x="0" y="0" width="100" height="100" rx="8" fill="#C98A3F" stroke="#6B3F14" stroke-width="8"/>'
            '<path d="M12,12 L88,88 M88,12 L12,88" stroke="#8A5420" stroke-width="10" stroke-linecap="round"/>'
            '<rect x="10" y="10" width="80" height="80" fill="none" stroke="#E5AE66" stroke-width="5"/></g>')%(x,y,s)
def xbutton(x,y,r):
    return ('<g transform="translate(%g %g)"><circle r="%g" fill="#E8302A" stroke="#FFFFFF" stroke-width="8"/>'
            '<path d="M-%g,-%g L%g,%g M%g,-%g L-%g,%g" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round"/></g>')%(x,y,r,r*.4,r*.4,r*.4,r*.4,r*.4,r*.4,r*.4,r*.4)
def chestnut(x,y,r):
    spikes=''.join('<path d="M0,0 L%g,%g" stroke="#4A6A14" stroke-width="5" stroke-linecap="round"/>'%(r*1.45*__import__('math').cos(a/8*6.283),r*1.45*__import__('math').sin(a/8*6.283)) for a in range(16))
    return ('<g transform="translate(%g %g)">%s<circle r="%g" fill="#8CB83A" stroke="#4A6A14" stroke-width="6"/>'
            '<ellipse cx="0" cy="4" rx="%g" ry="%g" fill="#8A4B1E" stroke="#4A2608" stroke-width="4"/></g>')%(x,y,spikes,r,r*.6,r*.5)
def hornet(x,y,s):
    return ('<g transform="translate(%g %g) scale(%g)"><ellipse cx="-6" cy="-34" rx="22" ry="30" fill="#FFFFFF" opacity="0.8" stroke="#7A8CA8" stroke-width="4" transform="rotate(-25 -6 -34)"/>'
            '<ellipse cx="18" cy="-32" rx="20" ry="28" fill="#FFFFFF" opacity="0.8" stroke="#7A8CA8" stroke-width="4" transform="rotate(25 18 -32)"/>'
            '<ellipse cx="0" cy="0" rx="56" ry="30" fill="#FFC928" stroke="#1A1A1A" stroke-width="6"/>'
            '<path d="M-22,-27 L-22,27 M0,-30 L0,30 M22,-27 L22,27" stroke="#1A1A1A" stroke-width="11"/>'
            '<path d="M-56,0 L-80,0" stroke="#1A1A1A" stroke-width="7" stroke-linecap="round"/>'
            '<circle cx="44" cy="-6" r="8" fill="#FFFFFF" stroke="#1A1A1A" stroke-width="4"/></g>')%(x,y,s)
def sparkle(x,y,r,color='#FFFFFF'):
    return '<polygon points="%g,%g %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g" fill="%s"/>'%(x,y-r,x+r*.3,y-r*.3,x+r,y,x+r*.3,y+r*.3,x,y+r,x-r*.3,y+r*.3,x-r,y,x-r*.3,y-r*.3,color)
def badge(x,y,r,color):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="#FFFFFF" stroke-width="8"/>'%(x,y,r,color)
def replay(x,y,r):
    return ('<g transform="translate(%g %g)"><path d="M%g,0 A%g,%g 0 1 1 0,-%g" fill="none" stroke="#2C7BE5" stroke-width="%g" stroke-linecap="round"/>'
            '<path d="M-%g,-%g L%g,-%g L-%g,%g Z" fill="#2C7BE5"/></g>')%(x,y,r,r,r,r,r*.28,r*.3,r*1.35,r*.3,r*.65,r*.3,r*.05)
pics={}
pics[0]=card(ground(), embed('chicken_white_fall' if os.path.exists(S+'chicken_white_fall.svg') else 'chicken_white_flap1',190,150,170),
            embed('balloon_burst2',80,40,130), embed('pilot_fly1',20,170,150))
pics[1]=card(embed('bonus_star',40,40,200), embed('hud_coin',230,200,120), sparkle(300,90,26), sparkle(80,300,18))
pics[2]=card(ground(), embed('chest_open',90,150,220), embed('hud_coin',40,60,110), embed('hud_coin',250,50,100), sparkle(200,70,22))
pics[3]=card(replay(200,190,110), embed('hud_coin',145,135,110), sparkle(320,80,20))
pics[4]=card(badge(200,200,140,'#3A6EA5'), arrow(200,205,2.3,0,'#7CE05A'), sparkle(320,90,22), sparkle(80,320,16))
pics[5]=card(ground(), embed('chicken_brown_stand',160,180,170, flip=True), crate(185,40,0.9), arrow(230,150,0.7,180,'#FFFFFF'))
pics[6]=card('<rect x="5" y="5" width="378" height="378" rx="44" fill="#1B2550"/>', sparkle(70,70,12), sparkle(330,60,10), sparkle(300,300,12), sparkle(60,250,9),
            embed('item_gem',40,110,150), '<g>%s</g>'%sparkle(270,170,80,'#F2F6FF').replace('fill="#F2F6FF"','fill="#F2F6FF" stroke="#9AA8C8" stroke-width="6"'))
pics[7]=card(embed('pilot_fly1',120,60,160), arrow(300,150,1.2,0,'#FFC928'),
            embed('arena_water',5,250,378,140), embed('arena_water',5,285,378,105))
pics[8]=card(ground(), crate(40,40,0.8), arrow(80,160,0.6,180,'#FFFFFF'), embed('balloon_free_orange',40,190,90),
            embed('explosion2',140,130,150), embed('chicken_black_flap1',270,150,110, flip=True))
pics[9]=card(embed('hud_arrow_left',20,170,120), embed('hud_arrow_up',140,50,120), embed('hud_arrow_right',260,170,120))
pics[10]=card(xbutton(110,270,70), chestnut(280,130,48), '<path d="M170,220 Q200,150 230,150" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-dasharray="14 12" stroke-linecap="round"/>')
pics[11]=card(xbutton(110,270,70), hornet(270,130,1.2), '<circle cx="110" cy="270" r="88" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-dasharray="10 10"/>')
pics[12]=card(*[embed(['balloon_free_blue','balloon_free_orange','balloon_free_yellow'][i%3],30+(i%5)*68,30+(i//5)*120+(i%2)*20,70) for i in range(15)])
pics[13]=card(embed('chicken_white_flap1',170,190,170, flip=True), embed('balloon_enemy_pink',215,20,110), embed('pilot_fly2',10,110,170), sparkle(215,90,30,'#FFF6A8'))
pics[14]=card(ground(), embed('chicken_white_sleep' ,170,200,160, flip=True), embed('pilot_run1',20,170,150), sparkle(190,250,30,'#FFF6A8'), sparkle(330,190,16))
pics[15]=card(embed('bonus_star',30,30,170), embed('bonus_star',200,80,150), embed('bonus_star',110,200,160))
pics[16]=card(ground(), embed('pilot_hover',90,40,220), sparkle(320,80,24,'#FFF6A8'), sparkle(70,90,18,'#FFF6A8'))
pics[17]=card(ground(), embed('balloon_enemy_pink',140,20,120), embed('chicken_white_flap1',100,140,200, flip=True))
pics[18]=card(embed('bonus_star',130,20,150), embed('hud_arrow_left',20,230,110), embed('hud_arrow_up',140,190,110), embed('hud_arrow_right',260,230,110))
for n,t in pics.items(): open(S+'hint_%d.svg'%n,'w').write(t)
# The icon shown while the game plays the demonstration itself.
cam='''<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
  <defs>
    <linearGradient id="body" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0" stop-color="#5C6E8C"/>
      <stop offset="1" stop-color="#26324A"/>
    </linearGradient>
  </defs>
  <circle cx="100" cy="104" r="92" fill="#1A2A44" opacity="0.3"/>
  <circle cx="100" cy="98" r="88" fill="#E8302A" stroke="#FFFFFF" stroke-width="8"/>
  <circle cx="72" cy="62" r="20" fill="url(#body)" stroke="#FFFFFF" stroke-width="5"/>
  <circle cx="118" cy="62" r="20" fill="url(#body)" stroke="#FFFFFF" stroke-width="5"/>
  <rect x="40" y="80" width="86" height="58" rx="12" fill="url(#body)" stroke="#FFFFFF" stroke-width="6"/>
  <path d="M126,100 L162,80 L162,138 L126,118 Z" fill="url(#body)" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>
  <circle cx="60" cy="98" r="7" fill="#FF5A50"/>
  <ellipse cx="84" cy="40" rx="42" ry="14" fill="#FFFFFF" opacity="0.3"/>
</svg>
'''
open(S+'hud_video_camera.svg','w').write(cam)
