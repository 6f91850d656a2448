// An .xlsx file as what it is: a zip archive of XML parts that point to one another.
#pragma once

#include <QDomDocument>
#include <QMap>
#include <QStringList>

#include "platform/workbook/workbook_error.h"

class QXmlStreamReader;

namespace pelmora {

enum class WorkbookFormat { kZipped, kBinary };

/// By the file's content, whatever its name says. Raises for any other file.
WorkbookFormat FormatOfWorkbook(const QString& path);

[[noreturn]] void RaiseDamagedWorkbook(const QString& detail);

/// Held wholly in memory. Part names have no leading slash.
class Package {
 public:
  explicit Package(const QString& path);

  bool Has(const QString& part) const { return parts_.contains(part); }
  /// Raises when it is missing.
  QByteArray Bytes(const QString& part) const;
  QDomDocument Xml(const QString& part) const;
  void Put(const QString& part, const QByteArray& bytes) { parts_[part] = bytes; }
  void Put(const QString& part, const QDomDocument& xml) { Put(part, xml.toByteArray(-1)); }

  /// Adds a part under the first free name that "%1" in `pattern` gives, and answers that name.
  QString Add(const QString& pattern, const QString& content_type, const QByteArray& bytes);
  /// Removes the part that `source` has of that kind, if any.
  void RemoveRelated(const QString& source, const QString& kind);

  // What a part (or, for an empty name, the package) points to; empty when nothing. A kind is the end of a
  // relationship's type, such as "styles".
  QString RelatedById(const QString& source, const QString& id) const;
  QString RelatedOfKind(const QString& source, const QString& kind) const;
  /// Answers the new relationship's id.
  QString Relate(const QString& source, const QString& kind, const QString& target);

  QString WorkbookPart() const { return RelatedOfKind({}, "officeDocument"); }
  QStringList SharedStrings() const;

  void Save(const QString& path) const;

 private:
  QDomDocument Relationships(const QString& source) const;

  QMap<QString, QByteArray> parts_;
};

inline constexpr char kRelationshipSpace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/// By their name without its prefix.
QList<QDomElement> ChildElements(const QDomNode& parent, const QString& name);
QDomElement ChildElement(const QDomNode& parent, const QString& name);

/// The text of the string element that `xml` has just entered, in one piece, whatever runs it is made of.
QString ReadRichText(QXmlStreamReader& xml);

}  // namespace pelmora
