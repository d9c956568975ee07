#pragma once
// The built-in constants and one-argument functions of every symbol table.
namespace pixtrel {

class TSymbolTable;

// pi, e, inf, kb, Mb, Gb and the solver's starting point num.Guess.
void AddStandardConstants(TSymbolTable& table);

// sin ... bin, each a TStandardFunction with its description.
void AddStandardFunctions(TSymbolTable& table);

}  // namespace pixtrel
