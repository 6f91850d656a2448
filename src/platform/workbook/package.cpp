/*
 * Holds a zipped workbook in memory as a map from part names to bytes. The constructor unpacks the
 * file, the methods here read and change the map, and the disk is written only by Save. Parts find
 * each other through relationship parts, which RelatedById and RelatedOfKind resolve and Relate
 * extends; Add and RemoveRelated keep the list of content types in step with the parts. Missing
 * parts and broken XML end in RaiseDamagedWorkbook.
 */
#include "platform/workbook/package.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>

#include "platform/core/files.h"

namespace pelmora {
namespace {

/// A few kilobytes of zip can unpack to more than all memory.
constexpr quint64 kMostUnpackedBytes = 512 << 20;
constexpr char kContentTypes[] = "[Content_Types].xml";

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// An archive that goes out of scope is discarded without being written.
Archive OpenArchive(const QString& path, int flags) {
  return {zip_open(QFile::encodeName(NativePath(path)), flags, nullptr), zip_discard};
}

// Keeps the slash at the end; a name without one gives an empty folder.
QString FolderOf(const QString& part) { return part.first(part.lastIndexOf(u'/') + 1); }

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty source gives "_rels/.rels",
// the relationships of the package itself.
QString RelationshipsPartOf(const QString& source) {
  return FolderOf(source) + "_rels/" + source.sliced(FolderOf(source).size()) + ".rels";
}

// Relative targets start at the source's folder: "../media/image1.png" from
// "xl/worksheets/sheet1.xml" is "xl/media/image1.png". A leading slash means the root of the
// package; names in the map have none.
QString TargetOf(const QString& source, const QDomElement& relationship) {
  const QString target = relationship.attribute("Target");
  return target.startsWith(u'/') ? target.sliced(1) : QDir::cleanPath(FolderOf(source) + target);
}

// Only the last piece of the type is compared, so the namespace before it may differ.
bool IsOfKind(const QDomElement& relationship, const QString& kind) {
  return relationship.attribute("Type").endsWith(u'/' + kind);
}

/// Control characters are stored as "_x000D_".
QString Unescaped(QString text) {
  static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
  for (qsizetype from = 0; text.contains(u"_x");) {
    const QRegularExpressionMatch match = escape.match(text, from);
    if (!match.hasMatch()) break;
    text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toUShort(nullptr, 16)));
    // Continues behind the character just put in, so that it is not read as part of another
    // escape: "_x005F_x000D_" becomes the literal text "_x000D_".
    from = match.capturedStart() + 1;
  }
  return text;
}

}  // namespace

void RaiseDamagedWorkbook(const QString& detail) { throw EWorkbookError("Excel 文件已损坏: " + detail); }

WorkbookFormat FormatOfWorkbook(const QString& path) {
  QFile file(NativePath(path));
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QString("无法打开文件 %1: %2").arg(file.fileName(), file.errorString()));
  // The content decides and not the file name; a file shorter than this matches neither signature
  // and is refused.
  const QByteArray start = file.read(4);
  if (start == "PK\x03\x04") return WorkbookFormat::kZipped;
  if (start == "\xD0\xCF\x11\xE0") return WorkbookFormat::kBinary;
  throw EWorkbookError(file.fileName() + " 不是 Excel 工作簿");
}

Package::Package(const QString& path) {
  const Archive archive = OpenArchive(path, ZIP_RDONLY);
  if (!archive) RaiseDamagedWorkbook(path);
  quint64 room = kMostUnpackedBytes;
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
    zip_stat_t entry;
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive.get(), index, 0), zip_fclose);
    if (!file || zip_stat_index(archive.get(), index, 0, &entry) != 0) RaiseDamagedWorkbook(path);
    // Tested before the buffer is allocated, and against what all earlier entries have left: after
    // one of 300 MB, a second of 300 MB no longer fits. It also keeps the unsigned subtraction
    // below from wrapping.
    if (entry.size > room) throw EWorkbookError("Excel 文件过大: " + path);
    room -= entry.size;
    // Asking for one byte more makes the library reach the end, where it tests the checksum.
    QByteArray bytes(qsizetype(entry.size) + 1, Qt::Uninitialized);
    // A short read, an entry longer than stated and the error value -1 all differ from the stated
    // size.
    if (zip_fread(file.get(), bytes.data(), bytes.size()) != zip_int64_t(entry.size)) RaiseDamagedWorkbook(entry.name);
    bytes.chop(1);
    // Names with a slash at the end are folders and hold no content.
    if (!QString(entry.name).endsWith(u'/')) parts_[entry.name] = bytes;
  }
}

QByteArray Package::Bytes(const QString& part) const {
  // An empty name is what the Related methods return when they find nothing, so their result can
  // be passed on unchecked and is reported here.
  if (!Has(part)) RaiseDamagedWorkbook("缺少 " + (part.isEmpty() ? "工作簿" : part));
  return parts_[part];
}

QDomDocument Package::Xml(const QString& part) const {
  // Entities of its own, or elements nested without end, are how a small file makes a reader fall over.
  constexpr int kDeepestNesting = 100;
  QXmlStreamReader check(Bytes(part));
  // Broken XML ends this loop as well and is then refused by setContent. The pass comes first
  // because it builds no document.
  for (int depth = 0; !check.atEnd();) {
    check.readNext();
    depth += check.isStartElement() - check.isEndElement();
    if (check.isDTD() || depth > kDeepestNesting) RaiseDamagedWorkbook(part);
  }
  QDomDocument xml;
  if (!xml.setContent(Bytes(part))) RaiseDamagedWorkbook(part);
  return xml;
}

QString Package::Add(const QString& pattern, const QString& content_type, const QByteArray& bytes) {
  // Takes the first free number: if the pattern's name with 1 exists, the part gets 2.
  int number = 1;
  while (Has(pattern.arg(number))) ++number;
  const QString part = pattern.arg(number);
  Put(part, bytes);

  QDomDocument types = Xml(kContentTypes);
  QDomElement entry = types.documentElement().appendChild(types.createElement("Override")).toElement();
  // Content types name parts with a leading slash, unlike the keys of parts_.
  entry.setAttribute("PartName", u'/' + part);
  entry.setAttribute("ContentType", content_type);
  Put(kContentTypes, types);
  return part;
}

void Package::RemoveRelated(const QString& source, const QString& kind) {
  const QString part = RelatedOfKind(source, kind);
  if (part.isEmpty()) return;
  parts_.remove(part);
  // QDomDocument shares its nodes, so removing elements below changes this document even though it
  // is const.
  const QDomDocument relationships = Relationships(source);
  // ChildElements has collected the list beforehand, so removing an element does not upset the
  // loop.
  for (QDomElement& relationship : ChildElements(relationships.documentElement(), "Relationship")) {
    if (IsOfKind(relationship, kind)) relationship.parentNode().removeChild(relationship);
  }
  Put(RelationshipsPartOf(source), relationships);
  const QDomDocument types = Xml(kContentTypes);
  for (QDomElement& entry : ChildElements(types.documentElement(), "Override")) {
    if (entry.attribute("PartName") == u'/' + part) entry.parentNode().removeChild(entry);
  }
  Put(kContentTypes, types);
}

// A source without relationships gets an empty root element, so that readers find nothing and
// Relate has something to append to.
QDomDocument Package::Relationships(const QString& source) const {
  if (Has(RelationshipsPartOf(source))) return Xml(RelationshipsPartOf(source));
  QDomDocument none;
  none.setContent(QString(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)"));
  return none;
}

QString Package::RelatedById(const QString& source, const QString& id) const {
  const QDomDocument relationships = Relationships(source);
  for (const QDomElement& relationship : ChildElements(relationships.documentElement(), "Relationship")) {
    if (relationship.attribute("Id") == id) return TargetOf(source, relationship);
  }
  return {};
}

QString Package::RelatedOfKind(const QString& source, const QString& kind) const {
  const QDomDocument relationships = Relationships(source);
  for (const QDomElement& relationship : ChildElements(relationships.documentElement(), "Relationship")) {
    if (IsOfKind(relationship, kind)) return TargetOf(source, relationship);
  }
  return {};
}

QString Package::Relate(const QString& source, const QString& kind, const QString& target) {
  QDomDocument relationships = Relationships(source);
  // The count is only a first guess: with rId1 and rId3 present it starts at 3, finds that taken
  // and ends at rId4.
  int number = relationships.documentElement().childNodes().size() + 1;
  while (!RelatedById(source, QString("rId%1").arg(number)).isEmpty()) ++number;
  QDomElement relationship =
      relationships.documentElement().appendChild(relationships.createElement("Relationship")).toElement();
  relationship.setAttribute("Id", QString("rId%1").arg(number));
  relationship.setAttribute("Type", kRelationshipSpace + (u'/' + kind));
  // Both paths get a leading slash so that QDir compares them from the package root and not from
  // the working directory. From a sheet in "xl/worksheets/" a drawing becomes
  // "../drawings/drawing1.xml", which TargetOf resolves back.
  relationship.setAttribute("Target", QDir(u'/' + FolderOf(source)).relativeFilePath(u'/' + target));
  Put(RelationshipsPartOf(source), relationships);
  return relationship.attribute("Id");
}

QStringList Package::SharedStrings() const {
  const QString part = RelatedOfKind(WorkbookPart(), "sharedStrings");
  QStringList strings;
  if (part.isEmpty()) return strings;
  QXmlStreamReader xml(Bytes(part));
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::DTD) RaiseDamagedWorkbook(part);
    // Cells refer to these strings by position, so every item adds exactly one entry, even an
    // empty one.
    if (xml.isStartElement() && xml.name() == u"si") strings += ReadRichText(xml);
  }
  if (xml.hasError()) RaiseDamagedWorkbook(part);
  return strings;
}

void Package::Save(const QString& path) const {
  // The zip is completed here first, so a failure while packing leaves the file at path as it was.
  const QTemporaryDir folder;
  const QString zipped = folder.filePath("workbook.xlsx");
  Archive archive = OpenArchive(zipped, ZIP_CREATE);
  bool is_whole = archive != nullptr;
  for (auto part = parts_.begin(); is_whole && part != parts_.end(); ++part) {
    // The last argument leaves the buffer with parts_. The data is read only in zip_close, so the
    // map must stay unchanged until then.
    zip_source_t* content = zip_source_buffer(archive.get(), part->constData(), part->size(), 0);
    is_whole = content && zip_file_add(archive.get(), part.key().toUtf8(), content, ZIP_FL_ENC_UTF_8) >= 0;
    // The archive takes over the source only when adding succeeds; otherwise it must be freed
    // here.
    if (!is_whole) zip_source_free(content);
  }
  // The actual writing happens in zip_close. If that fails the archive is still open, and its
  // deleter discards it.
  if (!is_whole || zip_close(archive.get()) != 0) throw EWorkbookError("无法写入 " + path);
  static_cast<void>(archive.release());  // closing has freed it
  WriteFile(path, ReadFile(zipped));
}

QList<QDomElement> ChildElements(const QDomNode& parent, const QString& name) {
  QList<QDomElement> children;
  for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    // Compares the name without its namespace prefix, so "x:row" counts as "row".
    if (child.tagName().section(u':', -1) == name) children += child;
  }
  return children;
}

// A null element when there is none.
QDomElement ChildElement(const QDomNode& parent, const QString& name) { return ChildElements(parent, name).value(0); }

// Expects the reader on a start element and leaves it on the matching end.
QString ReadRichText(QXmlStreamReader& xml) {
  QString text;
  // Counts the open elements, from the one the reader stands on. Only "r" adds to it, since
  // reading "t" and skipping others consume their own ends. Two runs with "ab" and "cd" go 1, 2,
  // 1, 2, 1, 0 and give "abcd".
  for (int depth = 1; depth > 0 && !xml.atEnd();) {
    if (xml.readNext() == QXmlStreamReader::EndElement) --depth;
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"t") {
      text += xml.readElementText();
    } else if (xml.name() == u"r") {
      ++depth;
    } else {
      xml.skipCurrentElement();  // formats and phonetic hints
    }
  }
  return Unescaped(text);
}

}  // namespace pelmora
