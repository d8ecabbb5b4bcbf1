#include "platform/render/FontLibrary.h"

namespace zeplara {

// The browser has no font catalogue: the page packs the two faces at these paths.
FontLibrary::Faces FontLibrary::lookUpFaces() { return {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}; }

}  // namespace zeplara
