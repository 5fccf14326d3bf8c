// Writing a file so that no one ever finds it half-written: every byte or none, synced, under
// the usual permissions of a new file.
#pragma once

#include <cstddef>
#include <string>

// Every byte into `fd`, then fsync; false at the first write refused (a full disk, the size
// limit), with errno saying why (ENOSPC for a write that took nothing).
bool write_all_and_sync(int fd, const void* data, std::size_t size);

// The permissions any new file gets under the umask, for a file mkstemp made private.
void give_usual_mode(int fd);

// `text` as the whole of `path`: written under a hidden temporary name beside it, held for
// removal on a sudden end, then renamed into place. 0, or the errno that stopped it; the
// temporary file is never left behind and `path` keeps what it had.
int replace_file_whole(const std::string& path, const std::string& text);
