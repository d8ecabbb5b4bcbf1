/*
 * Splits an SVG document around its root tag so that the size can be written anew without parsing
 * the drawing itself. parse() finds the root, reads its attributes, drops those that set the size
 * and stores three pieces of text. sizedDocument() joins these pieces with the wanted pixel size,
 * so it needs a successful parse() first. The root must end up with a viewBox, its own or one made
 * from width and height.
 */
#include "platform/ui/SvgSource.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace zeplara {
namespace {

struct Attribute {
    std::string name;
    std::string value;
    std::string raw;  // as written, with its quotes
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Finds the root element: "<svg" followed by a space, ">" or "/".
size_t findRoot(const std::string& text) {
    for (size_t at = text.find("<svg"); at != std::string::npos; at = text.find("<svg", at + 1)) {
        const size_t next = at + 4;
        // The character after the name is checked so that a longer name such as "<svgfoo" is
        // passed over.
        if (next < text.size() && (isSpace(text[next]) || text[next] == '>' || text[next] == '/')) return at;
    }
    return std::string::npos;
}

// Reads the attributes from `at` up to the tag's end, which is returned (the index of '>' or
// of "/>"), or npos when the tag never closes.
size_t readAttributes(const std::string& text, size_t at, std::vector<Attribute>& out) {
    while (at < text.size()) {
        while (at < text.size() && isSpace(text[at])) ++at;
        if (at >= text.size()) break;
        if (text[at] == '>' || (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '>')) return at;
        const size_t nameStart = at;
        while (at < text.size() && !isSpace(text[at]) && text[at] != '=' && text[at] != '>' && text[at] != '/') ++at;
        Attribute attribute;
        attribute.name = text.substr(nameStart, at - nameStart);
        while (at < text.size() && isSpace(text[at])) ++at;
        if (at < text.size() && text[at] == '=') {
            ++at;
            while (at < text.size() && isSpace(text[at])) ++at;
            if (at >= text.size()) break;
            const char quote = text[at];
            // Values must be quoted; a bare one such as width=24 makes the whole tag unreadable.
            if (quote != '"' && quote != '\'') return std::string::npos;
            const size_t close = text.find(quote, at + 1);
            if (close == std::string::npos) return std::string::npos;
            attribute.value = text.substr(at + 1, close - at - 1);
            at = close + 1;
        }
        // Kept as written so that parse() can copy the attribute back with its own quotes and
        // escapes.
        attribute.raw = text.substr(nameStart, at - nameStart);
        // A '/' not followed by '>' gives an empty name and does not move `at`, so without this
        // return the loop would never end.
        if (attribute.name.empty()) return std::string::npos;
        out.push_back(std::move(attribute));
    }
    return std::string::npos;
}

// A length like "24", "24px" or "24.5"; 0 for percentages and anything unreadable.
float length(const std::string& value) {
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    if (end == value.c_str()) return 0.0f;
    const std::string unit(end);
    // "24px" leaves "px" and gives 24, while "50%" leaves "%" and gives 0, which parse() treats as
    // no size.
    if (!unit.empty() && unit != "px") return 0.0f;
    return number > 0.0f ? number : 0.0f;
}

// Reads four numbers and keeps the last two: "0,0,48,24" gives 48 × 24. On false `size` is left
// untouched.
bool viewBoxSize(const std::string& value, Vec2& size) {
    std::string spaced = value;
    for (char& c : spaced) {
        // strtof skips leading spaces but not commas.
        if (c == ',') c = ' ';
    }
    const char* cursor = spaced.c_str();
    float numbers[4];
    for (float& number : numbers) {
        char* end = nullptr;
        number = std::strtof(cursor, &end);
        // No number was read here, so a value with fewer than four numbers is refused.
        if (end == cursor) return false;
        cursor = end;
    }
    if (numbers[2] <= 0.0f || numbers[3] <= 0.0f) return false;
    size = {numbers[2], numbers[3]};
    return true;
}

}  // namespace

// Members are assigned only once success is certain, so a failed parse leaves the earlier content
// in place.
bool SvgSource::parse(const std::string& text, std::string& error) {
    const size_t root = findRoot(text);
    if (root == std::string::npos) {
        error = "no <svg> element";
        return false;
    }
    std::vector<Attribute> attributes;
    const size_t end = readAttributes(text, root + 4, attributes);
    if (end == std::string::npos) {
        error = "the <svg> tag is not closed properly";
        return false;
    }
    Vec2 fromViewBox;
    bool hasViewBox = false;
    float width = 0.0f;
    float height = 0.0f;
    std::string kept;
    for (const Attribute& attribute : attributes) {
        if (attribute.name == "width") {
            width = length(attribute.value);
            continue;
        }
        if (attribute.name == "height") {
            height = length(attribute.value);
            continue;
        }
        // sizedDocument() writes its own, and an attribute may appear only once in a tag.
        if (attribute.name == "preserveAspectRatio") continue;
        if (attribute.name == "viewBox") {
            hasViewBox = viewBoxSize(attribute.value, fromViewBox);
            // An unusable viewBox is dropped, so the one made from width and height below does not
            // become a second.
            if (!hasViewBox) continue;
        }
        // The space separates the attribute from "<svg" or from the one before it.
        kept += " " + attribute.raw;
    }
    if (hasViewBox) {
        naturalSize_ = fromViewBox;
    } else if (width > 0.0f && height > 0.0f) {
        // Width 24 and height 12 give the viewBox "0 0 24.000000 12.000000".
        naturalSize_ = {width, height};
        // Without a viewBox the drawing would not stretch with the new size.
        kept += " viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\"";
    } else {
        error = "the <svg> root has neither a viewBox nor a width and height";
        return false;
    }
    before_ = text.substr(0, root);
    attributes_ = std::move(kept);
    // `end` is at '>' or at the '/' of "/>", so a self-closing root stays self-closing.
    after_ = text.substr(end);
    return true;
}

std::string SvgSource::sizedDocument(int width, int height) const {
    std::string out;
    // The fixed text added below is 50 characters and two positive ints take at most 20, so 80
    // spare ones avoid a second allocation.
    out.reserve(before_.size() + attributes_.size() + after_.size() + 80);
    out += before_;
    out += "<svg";
    out += attributes_;
    out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    out += after_;
    return out;
}

}  // namespace zeplara
