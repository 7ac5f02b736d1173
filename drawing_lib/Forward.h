#pragma once

// Forward declarations of the drawing library, for headers that only pass these types around.
namespace TelvaDrawing {

struct Vector2;
struct Vector2Int;
struct Vector3;
struct Color;
struct Color32;
class FloodFill;
class MaskPixels;
class DrawPoints;

}  // namespace TelvaDrawing
