#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/Group2D.h"
#include "platform/qt/ScenePainter.h"

// A page's items as the paper gets them: painted at scale 1 onto a white A4
// sheet, at the printable area's offset, the sheet enlarged by scale.
inline QImage PaintPage(const Group2D& content, double scale = 1.5)
{
    QImage image(static_cast<int>(595 * scale), static_cast<int>(842 * scale), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(18, 18);
    // The layer itself carries the preview's placement; its items do not.
    for (const auto& item : content.Items()) ScenePainter::Paint(painter, *item);
    painter.end();
    return image;
}

// Writes an image as a PNG named name into the tests' output folder, to look
// at; whether it was written.
inline bool SaveTestImage(const QImage& image, const QString& name)
{
    QDir().mkpath(KALVON_TEST_OUTPUT);
    return image.save(QString(KALVON_TEST_OUTPUT) + "/" + name, "PNG");
}
