// A document that planning fills as a user would and saves with all its checks, in an unseen form of its own.
#pragma once

#include "docbase/document_form.h"

namespace pelmora {

/// Raises when no form has that class name.
const TClass& DocumentClass(const QString& class_name);

class DraftDocument {
 public:
  /// The form is made at first need.
  explicit DraftDocument(QString class_name) : class_name_(std::move(class_name)) {}

  /// Begins a new document, dropping one that was not saved. False when the form refuses the user, which it says once.
  bool Start();

  // The head controls, by name.
  void Set(const QString& control, const QString& text);
  /// With what the form does when the user chooses that text. False when the form has turned it down.
  bool Enter(const QString& control, const QString& text);
  void SetDate(const QString& control, TDateTime date);
  /// 来源类型 "订单", and 来源单号.
  void SetSource(const QString& order);
  /// Numbers it "<stem>-NN" with the next free NN above `sequence`, which it advances.
  void NumberAfter(const QString& stem, int& sequence);

  TkvGrid& Lines() { return *form_->Grid1; }

  /// Answers its number; nothing when the save was refused, and the form has said why.
  QString Save();

 private:
  template <class Control>
  Control& Named(const QString& name) const;

  QString class_name_;
  Owned<TfdCustomBaseClass> form_;
};

}  // namespace pelmora
