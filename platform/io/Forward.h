#pragma once

// Forward declarations of the io library's types, for headers that only pass them around.
namespace engine::io {

struct Image;
class File;
class Directory;
class Paths;
class PngCodec;
class JpegCodec;
class ImageCodec;
class Md5;
class Json;
enum class ImageFormat;
enum class JsonStyle;

}  // namespace engine::io
