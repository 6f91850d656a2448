/*
 * Holds the lines and their objects in two sequences that share one index, so an edit that adds,
 * removes or moves a line does the same to both before it tells the listener. Names and values are
 * not stored but read from the lines at each call. Text and comma text come in through Assign,
 * which drops all objects.
 */
#include "platform/core/string_list.h"

#include <algorithm>
#include <numeric>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"

namespace pelmora {

// The target keeps its own listener and calls it.
TStringList& TStringList::operator=(const TStringList& other) {
  lines_ = other.lines_;
  objects_ = other.objects_;
  Changed();
  return *this;
}

int TStringList::IndexOf(const QString& line) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(lines_[i], line)) return i;
  }
  return -1;
}

int TStringList::Add(const QString& line, std::any object) {
  const int index = Count();
  Insert(index, line, std::move(object));
  return index;
}

void TStringList::Insert(int index, const QString& line, std::any object) {
  // The spare place admits index == Count(), which appends. The check throws before either
  // sequence has changed.
  lines_.insert(Checked(index, 1), line);
  objects_.insert(objects_.begin() + index, std::move(object));
  Changed();
}

void TStringList::Set(int index, const QString& line) {
  lines_[Checked(index)] = line;
  Changed();
}

void TStringList::Assign(const QStringList& lines) {
  lines_ = lines;
  objects_.assign(lines_.size(), {});
  Changed();
}

void TStringList::Delete(int index) {
  lines_.removeAt(Checked(index));
  objects_.erase(objects_.begin() + index);
  Changed();
}

void TStringList::Move(int from, int to) {
  // `to` is the index after the removal: moving 0 to 2 in A, B, C gives B, C, A.
  lines_.move(Checked(from), Checked(to));
  std::any object = std::move(objects_[from]);
  objects_.erase(objects_.begin() + from);
  objects_.insert(objects_.begin() + to, std::move(object));
  Changed();
}

void TStringList::Sort() {
  // Sorts indexes instead of lines, so that each object can follow its line. `sorted` has no
  // listener, so the adds go unreported and the final assignment reports once.
  std::vector<int> order(lines_.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, [this](int a, int b) { return CompareText(lines_.at(a), lines_.at(b)) < 0; });
  TStringList sorted;
  for (const int index : order) sorted.Add(lines_.at(index), std::move(objects_[index]));
  *this = sorted;
}

QString TStringList::Name(int index) const {
  const QString& line = (*this)[index];
  return line.first(std::max<qsizetype>(line.indexOf(u'='), 0));
}

QString TStringList::ValueAt(int index) const {
  const QString& line = (*this)[index];
  const qsizetype sign = line.indexOf(u'=');
  return sign < 0 ? QString() : line.sliced(sign + 1);
}

int TStringList::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    // A line without "=" gives -1, which no size equals, so even an empty name passes it by.
    if (lines_[i].indexOf(u'=') == name.size() && SameText(Name(i), name)) return i;
  }
  return -1;
}

QString TStringList::Value(const QString& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? QString() : ValueAt(index);
}

// Replacing a line keeps its object but writes the name in the case given here. An empty value for
// an absent name changes nothing and calls no listener.
void TStringList::SetValue(const QString& name, const QString& value) {
  const int index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(name + u'=' + value);
  } else {
    Set(index, name + u'=' + value);
  }
}

// The break behind the last line tells a single empty line from an empty list.
QString TStringList::Text() const { return IsEmpty() ? QString() : lines_.join(kLineBreak) + kLineBreak; }
void TStringList::SetText(const QString& text) { Assign(SplitLines(text)); }
QString TStringList::CommaText() const { return JoinCommaText(lines_); }
void TStringList::SetCommaText(const QString& text) { Assign(SplitCommaText(text)); }

int TStringList::Checked(int index, int spare) const {
  if (index < 0 || index >= Count() + spare) throw EListError::IndexOutOfBounds(index);
  return index;
}

void TStringList::Changed() {
  if (on_change_) on_change_();
}

}  // namespace pelmora
