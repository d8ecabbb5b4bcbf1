/*
 * Loads JSON from a file or a string and turns faults of the file or its syntax into a message and
 * a false result. read checks kind and size before it loads the bytes, then hands them to parse
 * under the path's printable form, so both report in the same style.
 */
#include "platform/base/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Text.h"

namespace zeplara::JsonFile {
namespace {

// Thrown from the parser's callback to stop at the first level too deep.
struct TooDeep {
    int depth;
};

}  // namespace

bool parse(const std::string& text, const std::string& name, nlohmann::json& out, std::string& error,
           Quote quote) {
    using nlohmann::json;
    // A start event carries the depth of its parent, 0 for the outermost value, so 64 nested
    // levels pass and the 65th throws. Returning false would only drop the value while the parser
    // read on.
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= MAX_DEPTH) {
            throw TooDeep{depth};
        }
        return true;
    };
    try {
        out = json::parse(text, limitDepth);
        return true;
    } catch (const TooDeep&) {
        // The specific handlers must stay above json::exception, their base class, which would
        // otherwise catch their faults first.
        error = name + ": nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    } catch (const json::parse_error& e) {
        error = name + ": not valid JSON" +
                (quote == Quote::Text ? ": " + printableText(e.what(), 200)
                                      : " near byte " + std::to_string(e.byte));
    } catch (const json::out_of_range& e) {
        // The parser's only range fault: a number beyond what a double holds (1e999).
        error = name + ": a number too large" + (quote == Quote::Text ? ": " + printableText(e.what(), 200) : "");
    } catch (const json::exception& e) {
        error = name + ": unreadable JSON" + (quote == Quote::Text ? ": " + printableText(e.what(), 200) : "");
    }
    // A failed parse leaves null in `out`, not the caller's earlier value.
    out = json();
    return false;
}

bool read(const std::string& path, nlohmann::json& out, std::string& error, Quote quote) {
    // The path may come from the command line or a content file: any bytes, any length.
    const std::string shown = printablePath(path);
    // With an error code the filesystem calls report failure here instead of throwing.
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) {
        error = shown + (std::filesystem::exists(path, failure) ? ": not a file" : ": cannot be opened");
        return false;
    }
    const auto size = std::filesystem::file_size(path, failure);
    if (failure || size > MAX_BYTES) {
        // A failed file_size returns the largest possible value, which also exceeds the limit, so
        // `failure` has to be tested first to give the right message.
        error = shown + (failure ? ": cannot read its size" : ": larger than " + std::to_string(MAX_BYTES >> 20) + " MB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = shown + ": cannot be opened";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), shown, out, error, quote);
}

std::string quote(const nlohmann::json& value, std::size_t maxBytes) {
    // The replace handler puts U+FFFD for invalid UTF-8, where the default one would throw while a
    // message is being built.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return printableText(text, maxBytes);
}

}  // namespace zeplara::JsonFile
