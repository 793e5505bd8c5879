// AtomicFile: writes a file whole or not at all (a temporary beside it, flushed to disk, renamed over it).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes every byte to `fd` (write() may take fewer than asked; EINTR is retried): 0, or the errno
// of the failure (EIO when the file takes no more).
int writeAll(int fd, const void* data, std::size_t size);

// Writes `bytes` to `file`: into NAME.tmp in the same folder (made when missing), synced to the
// disk, then renamed over `file`, so a reader or a crash sees the old file or the new one, never
// half of one. False with `error` set ("cannot write ...: No space left on device") when it fails;
// the old file is then untouched and the temporary removed.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace engine
