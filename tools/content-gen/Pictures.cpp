// Generated full pictures of the image package: the main city's map.
#include "tools/content-gen/CityPicture.h"
#include "tools/content-gen/ContentGen.h"

namespace contentgen {

core::Status WritePictures(Output& out) {
  return out.Png("Image/generated_images/MainCity.png", city::CityPicture());
}

}  // namespace contentgen
