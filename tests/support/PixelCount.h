#pragma once

#include <QImage>

#include <functional>

// The pixels of the image for which the test holds.
int CountPixels(const QImage &image, const std::function<bool(QRgb)> &test);
