#pragma once
// The symbols of the expression language. A symbol's Kind says how a use of its name is
// evaluated: 0 a function of one argument, 1 a value, 2 an expression symbol (stored text
// evaluated at each use), 3 a symbolic function that reads its own arguments from the text.
// Symbols are shared-owned: whoever evaluates one holds a reference, so redefining its name
// meanwhile cannot free it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pixtrel {

class TSymbolTable;

class TSymbol {
public:
  enum : uint8_t { KindFunction = 0, KindValue = 1, KindExpression = 2, KindSymbolic = 3 };

  virtual ~TSymbol() = default;
  // The class's name, which the symbol list shows for a function it has no description of.
  virtual const char* ClassName() const { return "TSymbol"; }

  const uint8_t Kind;

protected:
  explicit TSymbol(uint8_t kind) : Kind(kind) {}
};

using TSymbolPtr = std::shared_ptr<TSymbol>;

class TSymbolValue : public TSymbol {
public:
  explicit TSymbolValue(long double value = 0) : TSymbol(KindValue), Value(value) {}
  long double Value;
};

// A value the user may edit in the evaluator window.
class TParameterValue : public TSymbolValue {
public:
  using TSymbolValue::TSymbolValue;
};

class TSymbolExpression : public TSymbol {
public:
  explicit TSymbolExpression(std::string text) : TSymbol(KindExpression), Text(std::move(text)) {}
  // Evaluates Text in the table; "Recursive reference" when it is already being evaluated.
  long double Evaluate(TSymbolTable& table);

  std::string Text;
  bool InUse = false;
};

class TSymbolFunction : public TSymbol {
public:
  virtual long double Evaluate(TSymbolTable& table, long double x) = 0;

protected:
  TSymbolFunction() : TSymbol(KindFunction) {}
};

class TStandardFunction : public TSymbolFunction {
public:
  using TCallback = long double (*)(long double);
  TStandardFunction(TCallback callback, std::string description)
      : Callback(callback), Description(std::move(description)) {}
  long double Evaluate(TSymbolTable&, long double x) override { return Callback(x); }

  TCallback Callback;
  std::string Description;  // may be empty
};

// A user function of one parameter. The parameter is bound in the table for the duration of a
// call, so the body sees every symbol of the table at the time of the call (dynamic binding).
class TExpressionFunction : public TSymbolFunction {
public:
  TExpressionFunction(std::string body, std::string paramName)
      : Body(std::move(body)), ParamName(std::move(paramName)) {}
  long double Evaluate(TSymbolTable& table, long double x) override;

  std::string Body;
  std::string ParamName;
  bool InUse = false;
};

class TSymbolicFunction : public TSymbol {
public:
  // A new instance of the same class, for tables that get their own copies of registered
  // functions.
  virtual std::shared_ptr<TSymbolicFunction> Create() const = 0;
  // Called with Pos on the first non-blank character after "("; reads the arguments from Text
  // and leaves Pos on the first character not used.
  virtual long double Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) = 0;
  // The text shown between the parentheses in the symbol list, such as "expression,x".
  virtual std::string GetParameters() const = 0;
  virtual std::string GetDescription() const = 0;

protected:
  TSymbolicFunction() : TSymbol(KindSymbolic) {}
};

// Sets a flag for the life of the guard; clears it on every path.
class InUseGuard {
public:
  explicit InUseGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~InUseGuard() { flag_ = false; }
  InUseGuard(const InUseGuard&) = delete;
  InUseGuard& operator=(const InUseGuard&) = delete;

private:
  bool& flag_;
};

}  // namespace pixtrel
