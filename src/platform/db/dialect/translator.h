// Reads one statement and writes the engine's as it goes. It resolves every name and knows every type, which
// is what lets it tell `+` on texts from `+` on numbers, and convert a value to the column it meets.
#pragma once

#include <QHash>

#include "platform/core/scope_guards.h"
#include "platform/db/dialect/spelling.h"
#include "platform/db/dialect/tokens.h"
#include "platform/db/dialect/translation.h"

namespace pelmora {

/// An expression that has been read. A constant gets its SQL only once the type it is needed in is known.
struct Term {
  enum class Kind { kLiteral, kValue, kColumn, kSum, kProduct, kOther };
  Kind kind = Kind::kOther;
  FieldType type = FieldType::kUnknown;  ///< kUnknown for NULL, kBoolean for a condition
  QString sql;                           ///< safe to use as an operand, except for kSum
  Variant literal;
  int index = -1;  ///< of a value among the statement's, or of a column in its table
  QString name;    ///< of a column or a selected item
  bool is_identity = false;

  bool IsConstant() const { return kind == Kind::kLiteral || kind == Kind::kValue; }
};
using Terms = std::vector<Term>;

class Translator {
 public:
  Translator(const QString& statement, std::vector<FieldType> value_types, Engine engine, Catalog& catalog);

  Translation TranslateStatement();
  /// These two see the changed row of `trigger` as OLD and NEW.
  QString TranslateTriggerCondition(const Trigger& trigger);
  QString TranslateTriggerStatement(const Trigger& trigger);

 private:
  /// An entry of a FROM clause.
  struct Source {
    QString alias;
    Terms columns;
    std::shared_ptr<const TableInfo> table;
    QString sql;
  };
  struct Scope {
    std::vector<Source> sources;
    bool has_aggregate = false;
  };
  /// One SELECT of a query.
  struct Select {
    bool distinct = false;
    std::optional<Term> top;
    Terms items;
    QString clauses;  ///< from FROM to HAVING
    Scope scope;
  };
  struct Query {
    QString sql;  ///< its columns are called c0, c1…
    Terms columns;
  };
  class InScope;

  // terms.cpp
  QString As(const Term& term, FieldType type);
  QString AsItIs(const Term& term) { return As(term, StorableType(term.type)); }
  QStringList AllAs(const Terms& terms, FieldType type);
  QString Compared(const Term& term, FieldType type);
  static FieldType StorableType(FieldType type);
  static FieldType CommonType(const Terms& terms);
  static Term Literal(const Variant& value);
  static Term Computed(FieldType type, const QString& sql) { return {.type = type, .sql = sql}; }
  Term Comparison(const Term& left, const QString& relation, const Term& right);
  Term Sum(const Term& left, const QString& sign, const Term& right);
  Term Product(const Term& left, const QString& sign, const Term& right);
  Term Like(const Term& text, const Term& pattern);

  // expressions.cpp
  QString ReadCondition() { return ConditionText(ReadExpression()); }
  QString ConditionText(const Term& term) const;
  Term ReadExpression();
  Terms ReadExpressions();
  Term ReadChain(const char* link, Term (Translator::*read_part)());
  Term ReadConjunction() { return ReadChain("AND", &Translator::ReadNegation); }
  Term ReadNegation();
  Term ReadPredicate();
  Term ReadMembership(const Term& left);
  Term ReadSum();
  Term ReadProduct();
  Term ReadOperand();
  Term ReadParenthesised();
  Term ReadCase();
  Term ReadColumn();
  ScopedValue<int> Descend();

  // functions.cpp
  Term ReadCall();
  Term ReadBuiltIn(const QString& name);
  Term ReadAggregate(const QString& name);
  QString ReadWindow();
  Term ReadConversion(bool type_first);
  Term ReadDateFunction(const QString& name);
  Term Choice(const QString& name, const Terms& arguments);
  Term Expand(const SqlFunction& function, Terms arguments);
  FieldType ReadType(QList<int>* sizes = nullptr);

  // queries.cpp
  Query ReadQuery(bool is_outermost = false);
  Select ReadSelect();
  bool SeekFrom();
  void ReadItems(Select& select);
  QString ReadFrom(Scope& scope);
  QString ReadJoinWord();
  QString ReadSource(Scope& scope);
  QString ChangedRows(Scope& scope, const QString& name, const QString& qualifier);
  QString ReadAlias();
  QString ReadOrder(Select& select, bool by_items_only);
  void OfferEditing(Select& select);
  QString SelectText(const Select& select, const Terms& columns);
  std::shared_ptr<const TableInfo> TableNamed(const QString& name);
  Source SourceOf(std::shared_ptr<const TableInfo> table, const QString& alias, const QString& qualifier) const;

  // commands.cpp
  void ReadStatement();
  QString ReadInsert();
  QString ReadUpdate();
  QString ReadDelete();
  QString JoinTarget(const QString& name, Scope& scope);
  Scope ChangedRow(const Trigger& trigger);
  bool IsChangedRows(const QString& name) const;
  void ReadProcedureCall();

  // definitions.cpp
  QString ReadDefinition();
  QString ReadTable(bool is_temporary);
  QString ReadColumnDefinition(const QString& table, QStringList& key, bool& has_identity);
  QString ReadView();
  void KeepSpelling(const QString& table, const QString& column);

  TokenReader tokens_;
  std::vector<FieldType> value_types_;
  Spelling spelling_;
  Catalog& catalog_;
  Translation result_;
  QHash<std::pair<int, int>, int> binding_numbers_;
  std::vector<Scope*> scopes_;
  QHash<QString, Term> parameters_;   ///< of the function being expanded
  const Trigger* trigger_ = nullptr;  ///< whose statement this is
  int source_count_ = 0;
  int depth_ = 0;
};

/// Makes a scope's columns known while it lives.
class Translator::InScope {
 public:
  InScope(Translator& translator, Scope& scope) : scopes_(translator.scopes_) { scopes_.push_back(&scope); }
  InScope(const InScope&) = delete;
  ~InScope() { scopes_.pop_back(); }

 private:
  std::vector<Scope*>& scopes_;
};

}  // namespace pelmora
