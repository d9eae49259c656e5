/*
 * Visits the image pixel by pixel, calling the test once for each; a null image gives 0.
 */
#include "tests/support/PixelCount.h"

int CountPixels(const QImage &image, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}
