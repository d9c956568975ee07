#pragma once
// Handlers of the geometric commands: exact turns, rotation by an angle, the canvas size.
// Each runs one catalogue row's operation on a TOperationContext; the GUI dispatcher and
// pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Flip", "Mirror", "Rotate left", "Rotate right", "Rotate 180°": exact turns of any image.
void FlipHandler(TOperationContext& context);
void MirrorHandler(TOperationContext& context);
void RotateLeftHandler(TOperationContext& context);
void RotateRightHandler(TOperationContext& context);
void Rotate180Handler(TOperationContext& context);
// "Rotate...": by "angle" degrees counter-clockwise onto "background" (-1: the dominant colour)
// with "gamma".
void RotateHandler(TOperationContext& context);
// "Deskew image": levels the page's horizontal lines, turning it onto "background" (-1: the
// dominant colour) with "gamma".
void DeskewHandler(TOperationContext& context);
// "Resize canvas": the image at anchor "position" on a "width" x "height" canvas of
// "background" (no resampling).
void ResizeCanvasHandler(TOperationContext& context);

}  // namespace pixtrel
