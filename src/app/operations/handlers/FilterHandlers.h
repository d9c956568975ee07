#pragma once
// Handlers of the bitmap filters.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Median filter...": the median of the window "size" x "size", clipped at the borders.
void MedianFilterHandler(TOperationContext& context);

// "Smooth...": "filter-size", "direction" (0 both, 1 horizontal, 2 vertical), "filter-type"
// (0 IIR in linear light with the gamma setting, 1 circular blur, 2 Gauss blur).
void SmoothHandler(TOperationContext& context);

// "Highpass filter...": "filter-size", "direction", "absolute-value" (0 or 1).
void HighpassFilterHandler(TOperationContext& context);

// "User defined filter...": the filter of "file" (".fir" binary, anything else a text matrix),
// or, without a file, predefined filter "preset" (0 ... 9) with its size or factor
// "preset-parameter"; "color-plane" 0 blue, 1 green, 2 red, 3 all.
void UserDefinedFilterHandler(TOperationContext& context);

}  // namespace pixtrel
