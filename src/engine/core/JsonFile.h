// JsonFile: reads a JSON document from a file or a text at a bounded cost, every failure as a message.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What a content file may cost. Far above every shipped file, they stop a damaged or hostile one
// from taking the memory (size) or the stack (nesting: copying, dumping and freeing a document
// recurse on its depth) before its reader sees it.
struct JsonLimits {
    std::size_t maxBytes = 8u * 1024u * 1024u;
    int maxDepth = 64;
};

// A read document, or why there is none. Nothing is thrown.
struct JsonRead {
    nlohmann::json value;
    std::string error;  // empty when the document was read: "not valid JSON: ...", "is a folder, not a file"
    bool ok() const { return error.empty(); }
};

// Parses `text`; refuses a text over the size cap or nested deeper than the depth cap before it
// is parsed, and turns every parser error (syntax, a number no double holds) into `error`.
JsonRead parseJson(std::string_view text, const JsonLimits& limits = {});

// The bytes of a content file, or why there are none.
struct FileRead {
    std::string bytes;
    std::string error;  // empty when read: "is a FIFO, not a file", "is larger than 8 MB", ...
    bool ok() const { return error.empty(); }
};

// Reads `file` (symbolic links followed) when it is a regular file of at most `maxBytes`. A folder,
// a FIFO or a device in its place is refused without reading from it.
FileRead readContentFile(const std::filesystem::path& file, std::size_t maxBytes = JsonLimits{}.maxBytes);

// Reads `file` (symbolic links followed) when it is a regular file no larger than the cap. A
// folder, a FIFO or a device in its place is refused without reading from it: the open does not
// wait for a FIFO's writer, and an endless device is never read.
JsonRead readJsonFile(const std::filesystem::path& file, const JsonLimits& limits = {});

}  // namespace engine
