// The file of a prepared report: a signature, a checksum, and the compressed pages.

#include <QCryptographicHash>
#include <QDataStream>

#include "platform/core/files.h"
#include "platform/report/prepared_report.h"

namespace pelmora {
namespace {

// The signature is 26 bytes long and the SHA-1 sum 20, so the compressed part of a file begins at
// byte 46.
const QByteArray kSignature = "Pelmora prepared report 1\n";
// Saving and loading set the same version, so that fonts, colours and images keep one byte layout
// whichever Qt 6 runs the program.
constexpr auto kStreamVersion = QDataStream::Qt_6_0;
constexpr auto kChecksum = QCryptographicHash::Sha1;
constexpr double kLargestPaper = 10'000;

/// A picture that many pages show is stored once.
class PictureTable {
 public:
  // Pictures are told apart by cacheKey, so copies that share their data count as one, while equal
  // pixels loaded twice are stored twice. Items showing A, B, A are written as 0 A, 1 B, 0.
  void Write(QDataStream& stream, const QImage& picture) {
    const bool is_new = !numbers_.contains(picture.cacheKey());
    if (is_new) numbers_.insert(picture.cacheKey(), static_cast<int>(numbers_.size()));
    stream << numbers_[picture.cacheKey()];
    if (is_new) stream << picture;
  }

  // The counterpart of Write: a number equal to the count of pictures read so far announces a new
  // one, and a smaller number means an earlier one. Other numbers give a null picture.
  QImage Read(QDataStream& stream) {
    int number = 0;
    stream >> number;
    if (number == pictures_.size()) stream >> pictures_.emplace_back();
    return pictures_.value(number);
  }

 private:
  QHash<qint64, int> numbers_;
  QList<QImage> pictures_;
};

template <class T, class WriteOne>
void WriteList(QDataStream& stream, const std::vector<T>& list, const WriteOne& write) {
  stream << static_cast<int>(list.size());
  for (const T& element : list) write(element);
}

// The list grows by one element at a time and stops at the first read error, so a count larger
// than the data does not decide how much is allocated.
template <class T, class ReadOne>
void ReadList(QDataStream& stream, std::vector<T>& list, const ReadOne& read) {
  int count = 0;
  for (stream >> count; count > 0 && stream.status() == QDataStream::Ok; --count) read(list.emplace_back());
}

// Keeps the rules that drawing relies on without checking: DrawPage uses item.style as an index
// and DrawText divides by text_scale. With three styles, an item may name 0 to 2.
bool IsSound(const PreparedReport& report) {
  const auto is_length = [](double length) { return length >= 1 && length <= kLargestPaper; };
  const auto is_sound = [&report](const PrintedItem& item) {
    return item.style >= 0 && item.style < std::ssize(report.styles) && item.text_scale > 0;
  };
  return is_length(report.paper.width()) && is_length(report.paper.height()) && !report.pages.empty() &&
         std::ranges::all_of(report.pages,
                             [&](const PrintedPage& page) { return std::ranges::all_of(page, is_sound); });
}

}  // namespace

// The order of the fields is the file format, and LoadFromFile must read them in the same order.
// Changing one side means changing the other.
void PreparedReport::SaveToFile(const QString& path) const {
  QByteArray content;
  QDataStream stream(&content, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  stream << title << paper;
  WriteList(stream, styles, [&](const PrintStyle& style) {
    stream << style.font << style.text_color << style.fill << static_cast<int>(style.frame.Bits()) << style.frame_width
           << style.alignment;
  });
  PictureTable pictures;
  WriteList(stream, pages, [&](const PrintedPage& page) {
    WriteList(stream, page, [&](const PrintedItem& item) {
      stream << item.box << item.text << item.style << item.text_scale;
      pictures.Write(stream, item.picture);
    });
  });
  const QByteArray packed = qCompress(content);
  WriteFile(path, kSignature + QCryptographicHash::hash(packed, kChecksum) + packed);
}

// Signature and checksum are compared before anything is unpacked. A file shorter than 46 bytes
// cannot begin with both, and so is refused here too.
PreparedReport PreparedReport::LoadFromFile(const QString& path) {
  const EReportError damaged("不是报表文件,或文件已损坏: " + path);
  const QByteArray file = ReadFile(path);
  const QByteArray packed = file.mid(kSignature.size() + QCryptographicHash::hashLength(kChecksum));
  if (!file.startsWith(kSignature + QCryptographicHash::hash(packed, kChecksum))) throw damaged;

  QDataStream stream(qUncompress(packed));
  stream.setVersion(kStreamVersion);
  PreparedReport report;
  stream >> report.title >> report.paper;
  ReadList(stream, report.styles, [&](PrintStyle& style) {
    int sides = 0;
    stream >> style.font >> style.text_color >> style.fill >> sides >> style.frame_width >> style.alignment;
    style.frame = TfrSides::FromBits(sides);
  });
  PictureTable pictures;
  ReadList(stream, report.pages, [&](PrintedPage& page) {
    ReadList(stream, page, [&](PrintedItem& item) {
      stream >> item.box >> item.text >> item.style >> item.text_scale;
      item.picture = pictures.Read(stream);
    });
  });
  // One look at the status is enough, since the stream keeps its first error through all later
  // reads.
  if (stream.status() != QDataStream::Ok || !IsSound(report)) throw damaged;
  return report;
}

}  // namespace pelmora
