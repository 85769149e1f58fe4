#pragma once

#include <functional>

namespace quillmere {

// The system calls through which a file is saved, each a place where the
// operating system can let a save down. The tests of failing saves make
// each of them fail in turn, through the hook below.
enum class SystemCall {
    CreateUnnamed, // the unnamed temporary file (Linux's O_TMPFILE)
    CreateNamed,   // a named temporary file beside the target
    Write,
    DataSync,   // fdatasync of the temporary file
    Close,      // the close that reports what the file system kept back
    Link,       // giving the unnamed temporary file a name
    Rename,     // the temporary file over the target
    FolderSync, // fsync of the folder after the rename
};

// Asked before each of those calls: an errno value makes the call fail
// with it, without being made (a close is made and then fails, as a real
// one releases the descriptor even when it reports an error); 0 lets it
// through. Empty in the program.
using SystemCallFaultHook = std::function<int(SystemCall)>;

// Installs `hook` (an empty one removes it); for tests only.
void setSystemCallFaultHook(SystemCallFaultHook hook);

// The errno the hook asks `call` to fail with, or 0.
int injectedFault(SystemCall call);

} // namespace quillmere
