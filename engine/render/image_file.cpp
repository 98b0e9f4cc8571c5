/*
 * Decodes a picture to RGBA in two steps: the header supplies the sides to check, then the pixels
 * are decoded, copied into the result and released.
 */
#include "engine/render/image_file.h"

#include <stb/stb_image.h>

#include "engine/reflect/load_error.h"

namespace engine {

ImageFile ImageFile::Read(const std::filesystem::path& file, const std::string& shownName) {
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(file.c_str(), &width, &height, &channels))
    throw LoadError(shownName, "", "", std::string("not a readable image: ") + stbi_failure_reason());
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    throw LoadError(shownName, "", "",
                    "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; a side is 1 to " +
                        std::to_string(kLargestSide));
  }
  // The final 4 forces four channels whatever the file stores, so the copy below takes width *
  // height * 4 bytes: 24 for a 2 x 3 picture.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) throw LoadError(shownName, "", "", std::string("not a readable image: ") + stbi_failure_reason());
  ImageFile image;
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
