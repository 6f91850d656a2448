// The files that scripts have open. A handle is an entry of a table, so a script reaches no other file of the
// process. Failures answer -1.
#pragma once

#include <QString>

namespace pelmora {

/// Opens an existing file. `mode` is 0 to read, 1 to write or 2 for both, plus what other scripts' handles are denied:
/// 16 everything, 32 writing, 48 reading, 0 or 64 nothing.
int FileOpen(const QString& name, int mode);
void FileClose(int handle);
/// The addresses are those of script_memory.h. Both answer the number of bytes.
int FileRead(int handle, int address, int count);
int FileWrite(int handle, int address, int count);
/// `origin` is 0 for the start, 1 for the position, 2 for the end. Answers the new position.
int FileSeek(int handle, int offset, int origin);

// Times of the last change, packed as in file_date.h.
int FileAge(const QString& name);
int FileGetDate(int handle);
/// 0, or the system's error code.
int FileSetDate(int handle, int age);

}  // namespace pelmora
