#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace zeplara {

// The one way the game reads its JSON files (content, sounds, music, animators, settings): any
// fault ends in a message that starts with the file's name, never in an exception, however the
// file is damaged (bad syntax, a number beyond a double, a cut, nesting without end).
namespace JsonFile {

// Deeper documents are refused while parsing: everything later (building objects, quoting a
// value in a message) can then recurse without running out of stack. The game's own files
// stay below 20.
constexpr int MAX_DEPTH = 64;
// Far above any content file; a file this large is a mistake, not a level.
constexpr std::size_t MAX_BYTES = 32u << 20;

// How much of the file a message may quote: settings hold a secret, so their messages give
// only the byte where the fault is.
enum class Quote { Text, Position };

// Parses `text` (named `name` in messages); false with `error` set.
bool parse(const std::string& text, const std::string& name, nlohmann::json& out, std::string& error,
           Quote quote = Quote::Text);
// Reads and parses the file at `path`; false with `error` set (naming `path`).
bool read(const std::string& path, nlohmann::json& out, std::string& error, Quote quote = Quote::Text);

// A value as it may appear inside a message: compact JSON, valid UTF-8, at most about
// `maxBytes` long.
std::string quote(const nlohmann::json& value, std::size_t maxBytes = 60);

}  // namespace JsonFile
}  // namespace zeplara
