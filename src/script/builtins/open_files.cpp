/*
 * Gives scripts numbered handles for files and keeps the real descriptors in a table. FileOpen
 * adds an entry once it clashes with no other, FileClose removes it, and the calls in between look
 * the descriptor up on each use. An unknown handle becomes descriptor -1, so the system call
 * itself fails and supplies the error. Reads and writes first have MemoryAt check the script's
 * address range.
 */
#include "script/builtins/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "platform/core/exception.h"
#include "platform/core/files.h"
#include "script/builtins/file_date.h"
#include "script/builtins/script_memory.h"

namespace pelmora {
namespace {

// Bit values, so that the access number plus one is the mask: 0 gives 1 (read), 1 gives 2 (write)
// and 2 gives 3 (both).
constexpr int kRead = 1, kWrite = 2;

struct OpenFile {
  int descriptor;
  // Device and inode identify the file itself, so two paths to one file still count as the same.
  std::pair<dev_t, ino_t> identity;
  int access;
  int denies;
};

std::map<int, OpenFile> open_files;
// Counts upwards only, so closing a file does not free its handle for the next one.
int next_handle = 0x100'0000;

/// For an unknown handle, one that every system call refuses.
int DescriptorOf(int handle) {
  const auto file = open_files.find(handle);
  return file == open_files.end() ? -1 : file->second.descriptor;
}

// The test runs both ways: what the new handle wants against what others deny, and what it denies
// against what others already do.
bool Clashes(const OpenFile& file) {
  return std::ranges::any_of(open_files, [&](const auto& entry) {
    const OpenFile& other = entry.second;
    return other.identity == file.identity && (other.denies & file.access || file.denies & other.access);
  });
}

int PackedTime(const QDateTime& moment) {
  const QDate day = moment.date();
  const QTime time = moment.time();
  return DateTimeToFileDate(EncodeDate(day.year(), day.month(), day.day()) +
                            EncodeTime(time.hour(), time.minute(), time.second()));
}

}  // namespace

int FileOpen(const QString& name, int mode) {
  constexpr int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  constexpr int kDenied[] = {0, kRead | kWrite, kWrite, kRead, 0};
  // Mode 33 is 1 + 2 * 16, so access is 1 (write) and sharing is 2 (deny writing). The unsigned
  // shift turns a negative mode into a large number, which the range check refuses.
  const size_t access = mode & 15, sharing = quint32(mode) >> 4;
  if (access >= std::size(kFlags) || sharing >= std::size(kDenied) || !FileExists(name)) return -1;
  const int descriptor = open(QFile::encodeName(NativePath(name)), kFlags[access] | O_CLOEXEC);
  struct stat status = {};
  if (descriptor < 0) return -1;
  fstat(descriptor, &status);
  const OpenFile file = {descriptor, {status.st_dev, status.st_ino}, int(access) + 1, kDenied[sharing]};
  // This check has to follow the opening, because the identity is read from the descriptor. A
  // refused file must be closed again here, as no table entry will own it.
  if (Clashes(file)) {
    close(descriptor);
    return -1;
  }
  open_files[next_handle] = file;
  return next_handle++;
}

void FileClose(int handle) {
  // Extracting an unknown handle yields nothing, so closing twice has no effect.
  if (const auto file = open_files.extract(handle)) close(file.mapped().descriptor);
}

int FileRead(int handle, int address, int count) {
  const std::span<char> bytes = MemoryAt(address, count);
  return int(read(DescriptorOf(handle), bytes.data(), bytes.size()));
}

int FileWrite(int handle, int address, int count) {
  const std::span<char> bytes = MemoryAt(address, count);
  return int(write(DescriptorOf(handle), bytes.data(), bytes.size()));
}

int FileSeek(int handle, int offset, int origin) {
  constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t position =
      size_t(origin) < std::size(kOrigins) ? lseek(DescriptorOf(handle), offset, kOrigins[origin]) : -1;
  return position > INT32_MAX ? -1 : int(position);
}

int FileAge(const QString& name) {
  return FileExists(name) ? PackedTime(QFileInfo(NativePath(name)).lastModified()) : -1;
}

int FileGetDate(int handle) {
  struct stat status = {};
  return fstat(DescriptorOf(handle), &status) == 0 ? PackedTime(QDateTime::fromSecsSinceEpoch(status.st_mtime)) : -1;
}

int FileSetDate(int handle, int age) {
  try {
    const DateParts day = DecodeDate(FileDateToDateTime(age));
    const TimeParts time = DecodeTime(FileDateToDateTime(age));
    const QDateTime moment({day.year, day.month, day.day}, {time.hour, time.minute, time.second});
    // The access time is left alone, and only the time of change is set.
    const timespec times[] = {{0, UTIME_OMIT}, {moment.toSecsSinceEpoch(), 0}};
    return futimens(DescriptorOf(handle), times) == 0 ? 0 : errno;
  } catch (const EConvertError&) {
    return EINVAL;
  }
}

}  // namespace pelmora
