/*
 * Registers SQL functions and procedures on a connection. A function is a piece of SQL with typed
 * parameters, while a procedure is a C++ handler that finds its arguments by name as texts. A
 * handler can answer by writing into an argument, as CheckPrice does, by returning a query, as
 * grlbomallitem does, or by filling a work table, as the two cost procedures do. DefineRoutines is
 * the one entry and ties the names to their handlers.
 */
#include "host/database/routines.h"

#include "host/database/bom_explosion.h"
#include "host/database/document_kinds.h"
#include "host/database/material_costs.h"
#include "host/database/views.h"
#include "platform/core/number_text.h"
#include "platform/db/data_set.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

// Price and limit are both rounded to this many places before they are compared, so that binary
// noise does not count: 0.1*3 comes out slightly above 0.3 but does not exceed a limit of 0.3.
constexpr int kPriceDecimals = 8;

// In getkhcredit, a line of 10 with 4 shipped, at price 5 and rate 2, takes (10-4)*5*2 = 60 off
// the credit line; an order without a rate counts at 1. In getwljj the day difference may be 0, so
// an order of the same day counts, and of several orders at one time the line with the highest ID
// wins.
void DefineFunctions(Connection& database) {
  using enum FieldType;
  // An empty text counts like NULL: both give @b.
  database.DefineFunction({"getnull2", {{"@a", kString}, {"@b", kString}}, "COALESCE(NULLIF(@a,''), @b)"});

  // Those whose documents a user may see, between commas and with the user among them; empty for everyone's.
  database.DefineFunction(
      {"getdjuser",
       {{"@user", kString}, {"@tag", kString}},
       "ISNULL((SELECT ','+q.DESSTR+','+CASE WHEN CHARINDEX(','+q.OWNER+',', ','+q.DESSTR+',')=0 THEN q.OWNER+',' ELSE "
       "'' END "
       "FROM CFGOQXB q WHERE q.OWNER=@user AND q.Tag=@tag AND q.OFFSET='UR' AND q.DESSTR<>''), '')"});

  // The customer's credit line less what is ordered and not yet shipped; NULL without a line.
  database.DefineFunction(
      {"getkhcredit",
       {{"@code", kString}},
       "(SELECT TOP 1 ROUND(c.信用额度 - ISNULL((SELECT SUM((l.数量-l.已交数)*l.单价*ISNULL(h.汇率,1)) "
       "FROM XSDDB h JOIN XSDDB_ITEM l ON l.订单号=h.订单号 WHERE h.客户=c.客户名 AND l.数量>l.已交数 AND " +
           IsOpenDocument("h") + "),0), 2) FROM XSKHB c WHERE c.客户代码=@code)"});

  // What the supplier last charged up to that day, else its listed price, else the material's own.
  database.DefineFunction(
      {"getwljj",
       {{"@supplier", kString}, {"@material", kString}, {"@date", kDateTime}, {"@kind", kInteger}},
       "COALESCE((SELECT TOP 1 l.单价 FROM CGDDB_ITEM l JOIN CGDDB h ON h.订单号=l.订单号 "
       "WHERE l.物料编号=@material AND h.供应商=@supplier AND l.单价>0 AND DATEDIFF(day, h.下单时间, @date)>=0 "
       "ORDER BY h.下单时间 DESC, l.ID DESC), "
       "(SELECT p.厂商单价 FROM SPKHBHB p WHERE p.物料编号=@material AND p.厂商=@supplier), "
       "(SELECT m.参考进价 FROM SPMCB m WHERE m.物料编号=@material))"});
}

/// Limits are in the home currency; an empty one or 0 is none.
Sql CheckPrice(Connection& database, ProcedureArguments& arguments) {
  DataSet limits(database, {"SELECT 最高进价, 最低进价, 最低售价 FROM SPMCB WHERE 物料编号=?", {arguments["@bh"]}});
  const bool is_sale = arguments["@jc"] == "1";
  // A sale has no upper limit; 0 switches the first test below off.
  const double highest = is_sale ? 0 : limits["最高进价"].AsFloat();
  const double lowest = limits[is_sale ? "最低售价" : "最低进价"].AsFloat();
  // Set before the price is parsed, so a text that is no number leaves the answer at "0", within
  // limits. "1" means above the highest, "2" below the lowest.
  arguments["@re"] = "0";
  if (const auto typed = ParseQuantity(arguments["@jg"])) {
    const double rate = ParseQuantity(arguments["@hl"]).value_or(1);
    // The limits are in the home currency, so the price is converted first: 10 at rate 7 is 70 and
    // breaks a highest price of 60. A rate that is missing, unreadable or not above 0 counts as 1.
    const long double price = RoundTo(*typed * (rate > 0 ? rate : 1), kPriceDecimals);
    if (highest > 0 && price > RoundTo(highest, kPriceDecimals)) arguments["@re"] = "1";
    // This test comes second, so where a price breaks both limits the answer is "2".
    if (lowest > 0 && price < RoundTo(lowest, kPriceDecimals)) arguments["@re"] = "2";
  }
  return {};
}

Sql RegisterKind(Connection& database, ProcedureArguments& arguments) {
  // A tag that is not a number is registered as 0.
  RegisterDocumentKind(database, {.form_class = arguments["@class"],
                                  .name = arguments["@djname"],
                                  .table = arguments["@tbname"],
                                  .key = arguments["@kfield"],
                                  .category = arguments["@djkind"],
                                  .rights_tag = StrToIntDef(arguments["@tag"], 0)});
  return {};
}

// The materials must already stand in CBBH_WAIT_B, and the result is read from CPCBTMPB. Both
// belong to the connection, so filling, calling and reading must use the same one.
Sql MakeUnitCosts(Connection& database, ProcedureArguments& arguments) {
  CostListedMaterials(database, StrToInt(arguments["@Y"]), StrToInt(arguments["@M"]), PriceRuleOf(arguments["@T"]));
  return {};
}

/// No stored cost is changed: those in the BOMs and the material master are the users' own.
Sql CalculateProductCosts(Connection& database, ProcedureArguments& arguments) {
  // An empty @WL costs the components of all BOMs.
  CostComponents(database, arguments["@WL"], StrToInt(arguments["@Y"]), StrToInt(arguments["@M"]),
                 PriceRuleOf(arguments["@T"]));
  return {};
}

}  // namespace

// Each handler looks its arguments up by the names listed here, so a name changed in a list must
// change in its handler too.
void DefineRoutines(Connection& database) {
  DefineFunctions(database);
  database.DefineProcedure({"CheckJG", {"@bh", "@bb", "@hl", "@jg", "@jc", "@re"}, CheckPrice});
  database.DefineProcedure({"RegDJ2", {"@djname", "@tbname", "@kfield", "@djkind", "@tag", "@class"}, RegisterKind});
  database.DefineProcedure({"MakeBHCB", {"@Y", "@M", "@T"}, MakeUnitCosts});
  database.DefineProcedure({"CalcCPCB", {"@Y", "@M", "@D", "@WL", "@UR", "@T", "@FR"}, CalculateProductCosts});
  database.DefineProcedure({"grlbomallitem", {"@bom"}, [](Connection& connection, ProcedureArguments& arguments) {
                              return ExplodeIntoWorkTable(connection, arguments["@bom"]);
                            }});
  database.DefineProcedure({"GrlABB", {"@ph", "@bb"}, [](Connection& connection, ProcedureArguments& arguments) {
                              RefreshBom(connection, arguments["@ph"], arguments["@bb"]);
                              return Sql();
                            }});
}

}  // namespace pelmora
