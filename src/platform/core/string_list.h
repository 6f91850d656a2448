// A list of texts, each able to carry an object, that also reads as name=value lines or as comma text.
#pragma once

#include <QStringList>
#include <any>
#include <functional>
#include <vector>

namespace pelmora {

/// Texts and names are found in any case. An index outside the list raises EListError.
class TStringList {
 public:
  TStringList() = default;
  TStringList(const QStringList& lines) { Assign(lines); }
  TStringList(std::initializer_list<QString> lines) { Assign(lines); }
  /// Copies take the lines and their objects, never the listener.
  TStringList(const TStringList& other) : lines_(other.lines_), objects_(other.objects_) {}
  TStringList& operator=(const TStringList& other);

  /// The listener is called after each change of the lines.
  void SetOnChange(std::function<void()> listener) { on_change_ = std::move(listener); }

  int Count() const { return int(lines_.size()); }
  bool IsEmpty() const { return lines_.isEmpty(); }
  const QStringList& Lines() const { return lines_; }
  const QString& operator[](int index) const { return lines_[Checked(index)]; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }
  /// -1 when absent.
  int IndexOf(const QString& line) const;

  /// Answers the new line's index.
  int Add(const QString& line, std::any object = {});
  void Insert(int index, const QString& line, std::any object = {});
  void Set(int index, const QString& line);
  void Assign(const QStringList& lines);
  void Delete(int index);
  void Clear() { Assign({}); }
  void Move(int from, int to);
  /// By GBK bytes, in any case.
  void Sort();

  const std::any& Object(int index) const { return objects_[Checked(index)]; }
  void SetObject(int index, std::any object) { objects_[Checked(index)] = std::move(object); }
  /// The line's object when it is a T, else `T{}`.
  template <class T>
  T ObjectAs(int index) const {
    const T* object = std::any_cast<T>(&Object(index));
    return object ? *object : T{};
  }

  /// What stands before and behind a line's first "="; both are empty when it has none.
  QString Name(int index) const;
  QString ValueAt(int index) const;
  int IndexOfName(const QString& name) const;
  /// Empty when absent.
  QString Value(const QString& name) const;
  /// An empty value removes the line.
  void SetValue(const QString& name, const QString& value);

  /// Every line followed by CR LF.
  QString Text() const;
  void SetText(const QString& text);
  QString CommaText() const;
  void SetCommaText(const QString& text);

  bool operator==(const TStringList& other) const { return lines_ == other.lines_; }

 private:
  int Checked(int index, int spare = 0) const;
  void Changed();

  QStringList lines_;
  std::vector<std::any> objects_;
  std::function<void()> on_change_;
};

}  // namespace pelmora
