/*
 * Pins how Variant calculates, compares and copies, and how Sql keeps its values apart from its
 * text until it is rendered. The outcome depends on the types of both operands, so the tables pair
 * mixtures of types with exact results.
 */
#include "platform/core/variant.h"

#include <gtest/gtest.h>

#include "platform/core/exception.h"
#include "platform/core/sql.h"
#include "support/printers.h"

namespace pelmora {
namespace {

using V = Variant;

TEST(Variant, MixesTypes) {
  // Two texts are joined, while a text beside a number is read as one. A sum past INT32_MAX
  // becomes a floating-point number instead of wrapping. ToInt takes halves to the even neighbour:
  // 2.5 to 2, 3.5 to 4.
  const std::pair<V, V> cases[] = {{V("1") + V("2"), "12"},
                                   {V("1,000") + V(2), 1002.0},
                                   {V("3") * V("2"), 6.0},
                                   {V() + V("a"), "a"},
                                   {V() - V(2), -2},
                                   {V::Null() + V("a"), V::Null()},
                                   {V(INT32_MAX) + V(1), 2147483648.0},
                                   {V(7) / V(2), 3.5},
                                   {V::FromDate(10) + V(1), V::FromDate(11)},
                                   {V::FromDate(10) - V::FromDate(4), 6.0},
                                   {V::FromCurrency(0.1L) * V(3), V::FromCurrency(0.3L)},
                                   {V::FromCurrency(1) * V(0.00001), 0.00001},
                                   {V(2.5).ToInt(), 2},
                                   {V(3.5).ToInt(), 4},
                                   {V(1.0 / 3).ToText(), "0.333333333333333"}};
  for (const auto& [result, expected] : cases) EXPECT_EQ(result, expected);
  EXPECT_THROW(V("abc") + V(1), EVariantError);
  EXPECT_THROW(V(1) / V(), EMathError);
  EXPECT_THROW(V(1e308) * V(10), EMathError);
}

TEST(Variant, ComparesTextsAsTextAndTheRestByValue) {
  EXPECT_TRUE(CompareVariants("10", "9") < 0);
  // One number is enough to compare by value, where 10 exceeds 9; as texts, "10" comes first.
  EXPECT_TRUE(CompareVariants("10", 9) > 0);
  EXPECT_TRUE(CompareVariants(V(), "") == 0);
  EXPECT_TRUE(CompareVariants(V::Null(), -1) < 0);
  EXPECT_TRUE(CompareVariants(V::FromDate(45719), "2025-03-03") == 0);
}

TEST(Variant, CopiesArraysUnlessReferredTo) {
  V array(VarArray({{1, 2}, {0, 0}}, VarType::kInteger));
  const V copy = array;
  const V reference = array.ArrayReference();
  array.AsArray().Set({2, 0}, "7");
  // Resizing keeps the elements, and the reference sees it, while the copy still holds 0.
  array.AsArray().Redim(1);
  EXPECT_EQ(copy.AsArray().Get({2, 0}), V(0));
  EXPECT_EQ(reference.AsArray().Get({2, 0}), V(7));
  EXPECT_EQ(reference.TypeCode(), 0x6003);
  EXPECT_THROW(array.AsArray().Get({3, 0}), EVariantError);
  EXPECT_THROW(VarArray({{0, INT32_MAX}, {0, INT32_MAX}}), EVariantError);
}

TEST(Sql, CarriesItsValuesAndRendersThemEscaped) {
  // The quoted ? is text and takes no value, and the empty part adds no OR.
  const Sql condition = Sql::Join({Sql("a='?' AND b=?", {"O'Brien"}), "", Sql("c=1-?", {-2})}, " OR ");
  const Sql whole = V(condition.Enclosed(" WHERE ")).AsSql() + Sql().Enclosed(" AND ");
  EXPECT_EQ(whole.Values(), (SqlValues{"O'Brien", -2}));
  // The blank before -2 keeps the two minus signs from starting a comment.
  EXPECT_EQ(whole.Render(), " WHERE a='?' AND b='O''Brien' OR c=1- -2");
}

}  // namespace
}  // namespace pelmora
