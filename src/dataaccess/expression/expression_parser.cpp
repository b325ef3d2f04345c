/*
 * Turns the text of a condition into an expression tree by recursive descent with one lexeme of
 * lookahead. ParseAll loads the first lexeme and starts at OR; each level calls the next tighter
 * one down to ParsePrimary, which returns to ParseOr inside brackets. A rule starts with lexem_ on
 * its first lexeme and leaves it on the first one it did not use. Join and AddOperand build the
 * nodes and limit the height of the tree, and Require turns a broken rule into the caller's syntax
 * error.
 */
#include "dataaccess/expression/expression_parser.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "dataaccess/expression/bool_parser.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TExpressionType;
using Node = TExpressionNode;

struct Operation {
  int code;
  TExpressionType type;
};

constexpr Operation kComparisons[] = {{bxEqual, ntEqual},         {bxNoEqual, ntNoEqual},
                                      {bxMore, ntMore},           {bxLess, ntLess},
                                      {bxMoreEqual, ntMoreEqual}, {bxLessEqual, ntLessEqual}};
constexpr Operation kAdditions[] = {{bxPlus, ntPlus}, {bxMinus, ntMinus}};
constexpr Operation kMultiplications[] = {{bxMul, ntMul}, {bxDiv, ntDiv}};
constexpr Operation kFunctions[] = {{bxLOWER, ntLower},
                                    {bxUPPER, ntUpper},
                                    {bxYEAR, ntYear},
                                    {bxMONTH, ntMonth},
                                    {bxDAY, ntDay},
                                    {bxHOUR, ntHour},
                                    {bxMINUTE, ntMinute},
                                    {bxSECOND, ntSecond},
                                    {bxDATE, ntDate},
                                    {bxTIME, ntTime},
                                    {bxTRIM, ntTrim},
                                    {bxTRIMLEFT, ntTrimLeft},
                                    {bxTRIMRIGHT, ntTrimRight},
                                    {bxSUBSTRING, ntSubstring}};

// A new node is an ntValue already, so only the value is set.
Node ValueNode(Variant value) {
  Node node;
  node.Value = std::move(value);
  return node;
}

Node FieldNode(const TFieldDesc& field) {
  Node node;
  node.NodeType = ntField;
  // The tree points to the description and does not own it, so the description must outlive the
  // tree.
  node.FieldDesc = &field;
  return node;
}

class TExpressionParser {
 public:
  TExpressionParser(std::string_view text, const TFieldFinder& find_field,
                    std::string_view syntax_error)
      : lexer_(text), find_field_(find_field), syntax_error_(syntax_error) {}

  Node ParseAll() {
    Advance();
    Node root = ParseOr();
    // Rejects whatever is left over, such as the second "=" in a = b = c.
    Require(At({lxEnd}));
    return root;
  }

 private:
  using Rule = Node (TExpressionParser::*)();

  Node ParseOr() { return ParseJunction(bxOR, ntOr, &TExpressionParser::ParseAnd); }
  Node ParseAnd() { return ParseJunction(bxAND, ntAnd, &TExpressionParser::ParseNot); }
  // NOT covers one comparison: NOT a = 1 AND b = 2 means (NOT a = 1) AND b = 2.
  Node ParseNot() { return Take(bxNOT) ? Join(ntNot, ParseComparison()) : ParseComparison(); }
  Node ParseSum() { return ParseChain(kAdditions, &TExpressionParser::ParseProduct); }
  Node ParseProduct() { return ParseChain(kMultiplications, &TExpressionParser::ParsePrimary); }

  Node ParseJunction(int keyword, TExpressionType type, Rule operand) {
    Node node = (this->*operand)();
    // The keyword is only looked at here; the loop below takes it. So a OR b OR c becomes one node
    // with three operands, and a lone operand gets no node around it.
    if (At({keyword})) node = Join(type, std::move(node));
    while (Take(keyword)) AddOperand(node, (this->*operand)());
    return node;
  }

  Node ParseChain(std::span<const Operation> operations, Rule operand) {
    Node node = (this->*operand)();
    while (const auto type = TakeOneOf(operations)) {
      // Groups from the left: 10 - 4 - 3 is (10 - 4) - 3. Each step makes the tree one higher, so
      // a chain of plain operands ends at 128 of them; one more raises.
      node = Join(*type, std::move(node), (this->*operand)());
    }
    return node;
  }

  Node ParseComparison() {
    Node left = ParseSum();
    if (const auto type = TakeOneOf(kComparisons)) return Join(*type, std::move(left), ParseSum());
    if (Take(bxIS)) {
      const TExpressionType type = Take(bxNOT) ? ntNoEqual : ntEqual;
      Expect(bxNULL);
      // There is no node type for IS NULL; it becomes a comparison with a null value.
      return Join(type, std::move(left), ValueNode(Null));
    }
    const bool negated = Take(bxNOT);
    if (Take(bxLIKE)) return ParseLike(std::move(left), negated);
    if (Take(bxIN)) return Join(negated ? ntNotIn : ntIn, std::move(left), ParseList());
    if (Take(bxBETWEEN)) return ParseBetween(std::move(left), negated);
    // A NOT after the left side must lead to LIKE, IN or BETWEEN.
    Require(!negated);
    return left;
  }

  // In (NOT Name) LIKE 'a%', the NOT applies to the match.
  Node ParseLike(Node text, bool negated) {
    const bool has_not = text.NodeType == ntNot;
    Node& subject = has_not ? text.Operands[0] : text;
    // Two NOTs cancel out: (NOT Name) NOT LIKE 'a%' becomes a plain ntLike on Name.
    return Join(negated != has_not ? ntNotLike : ntLike, std::move(subject), ParseSum());
  }

  Node ParseBetween(Node value, bool negated) {
    const auto at_literal = [this] { return At({lxString, lxNumber, bxMinus}); };
    Require(!negated || at_literal());
    // A sum stops at AND, which leaves that word to part the bounds. In x BETWEEN 1 AND 5 AND y =
    // 2 the second AND is left for ParseAnd.
    Node low = ParseSum();
    Expect(bxAND);
    Require(at_literal());
    return Join(negated ? ntNotBetween : ntBetween, std::move(value), std::move(low), ParseSum());
  }

  // The commas are optional.
  Node ParseList() {
    Expect(bxLeftBracket);
    // An empty list is a syntax error.
    Require(!At({bxRightBracket}));
    TVariantArray values;
    // A list that is never closed ends in ParseLiteral, which raises at the end of the text.
    while (!Take(bxRightBracket)) {
      if (TakeSymbol(",")) continue;
      // The sign joins the digits before conversion, so -5 is one literal here, not a product as
      // in ParsePrimary.
      const std::string sign = At({bxMinus, bxPlus}) ? TakeText() : "";
      values.push_back(ParseLiteral(sign));
    }
    return ValueNode(std::move(values));
  }

  Variant ParseLiteral(const std::string& sign = {}) {
    if (At({lxString})) return sign + ReplaceAll(TakeText(), "''", "'");
    Require(At({lxNumber}));
    const std::string number = sign + TakeText();
    // What does not read as a 64-bit integer, such as 1.5, becomes a floating-point number.
    if (const auto integer = TryStrToInt<int64_t>(number)) return *integer;
    return StrToFloat(number);
  }

  // Every recursion passes through here.
  Node ParsePrimary() {
    // Set up before the count goes up, so that the count is restored even when the check below
    // raises.
    const ScopeExit leave([this] { --depth_; });
    // Limits the call stack, which the height of the tree cannot do, as brackets add no nodes. A
    // name inside 127 brackets passes; inside 128 it makes the 129th nested call and raises.
    Require(++depth_ <= Node::kMaxHeight);

    if (At({lxString, lxNumber})) return ValueNode(ParseLiteral());
    if (At({lxIdentifier, bxLeftSquareBracket})) return ParseField();
    if (const auto function = Match(kFunctions)) return ParseCall(*function);
    if (Take(bxTRUE)) return ValueNode(true);
    if (Take(bxFALSE)) return ValueNode(false);
    if (Take(bxNULL)) return ValueNode(Null);
    if (Take(bxGETDATE)) return ValueNode(Now());
    // Reached when NOT stands inside an operand, as in a = NOT b. It covers only the next primary.
    if (Take(bxNOT)) return Join(ntNot, ParsePrimary());
    if (Take(bxMinus)) {
      Require(At({lxIdentifier, lxNumber, bxLeftBracket, bxPlus}));
      // No node type negates, so -x becomes -1 * x.
      return Join(ntMul, ValueNode(-1), ParsePrimary());
    }
    if (Take(bxPlus)) {
      Require(At({lxIdentifier, lxNumber, bxLeftBracket, bxPlus, bxMinus}));
      // A leading plus leaves no trace in the tree.
      return ParsePrimary();
    }
    Expect(bxLeftBracket);
    Node inner = ParseOr();
    Expect(bxRightBracket);
    return inner;
  }

  Node ParseField() {
    std::string name;
    if (At({bxLeftSquareBracket})) {
      // lexem_ is still the opening bracket while the lexer reads the name itself; Advance then
      // loads the lexeme that follows.
      name = lexer_.ReadBracketedName();
      Advance();
    } else {
      name = TakeText();
      while (TakeSymbol(".") && At({lxIdentifier})) name.append(".").append(TakeText());
    }
    const TFieldDesc* field = find_field_(name);
    // An unknown name gets its own message, not the syntax error.
    if (!field) throw Exception(Format("Field %s not found", name));
    return FieldNode(*field);
  }

  // Without parentheses, a function's keyword is the name of a field.
  Node ParseCall(TExpressionType function) {
    const std::string keyword = TakeText();
    // Extra brackets around the argument are counted and must all be closed at the end, so
    // LOWER((Name)) is accepted.
    size_t brackets = 0;
    while (Take(bxLeftBracket)) ++brackets;
    if (brackets == 0) {
      const TFieldDesc* field = find_field_(keyword);
      Require(field);
      return FieldNode(*field);
    }

    Require(At({lxString, lxIdentifier}) || Match(kFunctions));
    // The argument is one primary, so LOWER(a + b) fails at the plus.
    Node call = Join(function, ParsePrimary());
    if (function == ntSubstring) {
      AddOperand(call, ParseFurtherArgument());
      // The count may be missing; the evaluator then sees only two operands.
      if (!At({bxRightBracket})) AddOperand(call, ParseFurtherArgument());
    }
    for (; brackets > 0; --brackets) Expect(bxRightBracket);
    return call;
  }

  // Any one lexeme will do as the separator, so SUBSTRING(Name FROM 2 FOR 3) is a call too.
  Node ParseFurtherArgument() {
    Advance();
    Require(At({lxNumber, lxIdentifier, lxString}));
    return ParsePrimary();
  }

  // Adds the operands from left to right, an order the evaluator relies on for the sides of an
  // operator.
  template <class... Nodes>
  Node Join(TExpressionType type, Nodes&&... operands) const {
    Node node;
    node.NodeType = type;
    (AddOperand(node, std::forward<Nodes>(operands)), ...);
    return node;
  }

  void AddOperand(Node& node, Node&& operand) const {
    // An operand of height 127 gives a node of 128, the highest allowed; a higher operand raises.
    Require(operand.Height < Node::kMaxHeight);
    node.Height = std::max(node.Height, operand.Height + 1);
    node.Operands.push_back(std::move(operand));
  }

  void Advance() { lexem_ = lexer_.GetNext(); }

  [[nodiscard]] bool At(std::initializer_list<int> codes) const {
    return std::ranges::find(codes, lexem_.Code) != codes.end();
  }

  [[nodiscard]] std::optional<TExpressionType> Match(std::span<const Operation> operations) const {
    const auto found = std::ranges::find(operations, lexem_.Code, &Operation::code);
    return found == operations.end() ? std::nullopt : std::optional(found->type);
  }

  // A mismatch consumes nothing, so callers can try one alternative after another.
  bool Take(int code) {
    if (lexem_.Code != code) return false;
    Advance();
    return true;
  }

  bool TakeSymbol(std::string_view text) { return lexem_.Text == text && Take(lxSymbol); }

  std::optional<TExpressionType> TakeOneOf(std::span<const Operation> operations) {
    const auto type = Match(operations);
    if (type) Advance();
    return type;
  }

  std::string TakeText() {
    // Copied first, because Advance replaces lexem_.
    std::string text(lexem_.Text);
    Advance();
    return text;
  }

  void Expect(int code) { Require(Take(code)); }

  void Require(bool condition) const {
    if (!condition) throw Exception(std::string(syntax_error_));
  }

  TBoolParser lexer_;
  // Refers to the caller's finder, which must live as long as the parser.
  const TFieldFinder& find_field_;
  std::string_view syntax_error_;
  TLexem lexem_;
  int depth_ = 0;
};

}  // namespace

TExpressionNode ParseExpression(std::string_view text, const TFieldFinder& find_field,
                                std::string_view syntax_error) {
  return TExpressionParser(text, find_field, syntax_error).ParseAll();
}

}  // namespace tazmir
