// What a user may do: the rights string "quanxian".
#pragma once

#include <QByteArray>
#include <QString>

namespace pelmora {

inline constexpr char kAdministrator[] = "管理员";

/// The sub-rights of a document, as bits of its unit.
enum class Right : quint16 {
  kEntry = 1 << 0,
  kModify = 1 << 1,
  kDelete = 1 << 2,
  kBrowse = 1 << 3,
  kAudit = 1 << 4,
  kUnaudit = 1 << 5,
  kSeeAll = 1 << 6,
  kPrintFormat = 1 << 7,
  kChangeDate = 1 << 8,
};

/// Those of master data, lists and reports.
enum class ListRight : quint16 {
  kEntry = 1 << 0,
  kModify = 1 << 1,
  kDelete = 1 << 2,
  kPrint = 1 << 3,
  kPrintFormat = 1 << 4,
  kColumns = 1 << 5,
  kBrowse = 1 << 6,
  kExport = 1 << 7,
};

/// One 16-bit unit for each rights tag, low byte first. These are bytes, never text.
class RightsString {
 public:
  static constexpr int kLastTag = 999;
  static constexpr quint16 kEverySubRight = 0xFFFF;
  /// Whoever lacks it sees no prices and costs.
  static constexpr int kPriceTag = 400;

  RightsString() = default;
  explicit RightsString(QByteArray bytes) : bytes_(std::move(bytes)) {}
  static RightsString All() { return RightsString(QByteArray(2 * (kLastTag + 1), '\xFF')); }
  static bool IsRightsTag(int tag) { return tag >= 1 && tag <= kLastTag; }

  /// 0, which is no right at all, beyond the end of the string.
  quint16 Unit(int tag) const;
  void SetUnit(int tag, quint16 unit);
  bool Has(int tag) const { return Unit(tag) != 0; }
  bool Has(int tag, Right right) const { return Unit(tag) & quint16(right); }
  bool Has(int tag, ListRight right) const { return Unit(tag) & quint16(right); }

  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

/// The Tag of a check box on the rights page: the rights tag in its low half, the unit in its high half.
struct RightsBoxTag {
  static RightsBoxTag From(int box_tag) { return {box_tag & 0xFFFF, quint16(quint32(box_tag) >> 16)}; }
  int Packed() const { return int(quint32(unit) << 16 | quint32(rights_tag)); }

  int rights_tag;
  quint16 unit;
};

}  // namespace pelmora
