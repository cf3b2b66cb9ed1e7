// SPDX-License-Identifier: MIT
// The pictures and icons as the program sees them: through the resource system of an
// executable that links swimpoints_resources by way of a static library, as the program
// links it by way of the window's library. No Q_INIT_RESOURCE anywhere.

#include <QSize>
#include <QString>
#include <QTest>

#include "resources/icon_sizes.h"
#include "resource_probe.h"

class ResourceLoadingTest : public QObject {
    Q_OBJECT

private slots:
    void pictureIsAJpegOfItsSize_data();
    void pictureIsAJpegOfItsSize();
    void iconIsAPngOfItsSize_data();
    void iconIsAPngOfItsSize();
};

void ResourceLoadingTest::pictureIsAJpegOfItsSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // The window draws the banner at its own size and stretches the table to its box, so
    // the pixel sizes are part of the layout.
    QTest::newRow("banner") << QStringLiteral(":/pictures/banner.jpg") << QSize(572, 134);
    QTest::newRow("reference table")
        << QStringLiteral(":/pictures/reference-table.jpg") << QSize(581, 225);
}

void ResourceLoadingTest::pictureIsAJpegOfItsSize() {
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const ProbedImage probed = probeImage(path);
    QVERIFY2(probed.exists, qPrintable(path + QStringLiteral(" is not in the resources")));
    QCOMPARE(probed.format, QByteArray("jpeg"));
    QCOMPARE(probed.announcedSize, size);
    QVERIFY2(!probed.image.isNull(), qPrintable(probed.error));
    QCOMPARE(probed.image.size(), size);
}

void ResourceLoadingTest::iconIsAPngOfItsSize_data() {
    QTest::addColumn<int>("size");

    for (const int size : resources::kIconSizes) {
        QTest::addRow("%d px", size) << size;
    }
}

void ResourceLoadingTest::iconIsAPngOfItsSize() {
    QFETCH(int, size);

    const QString path = QStringLiteral(":/icons/swimpoints-%1.png").arg(size);
    const ProbedImage probed = probeImage(path);
    QVERIFY2(probed.exists, qPrintable(path + QStringLiteral(" is not in the resources")));
    QCOMPARE(probed.format, QByteArray("png"));
    QVERIFY2(!probed.image.isNull(), qPrintable(probed.error));
    QCOMPARE(probed.image.size(), QSize(size, size));
    // A round icon on a square canvas: the corners must be see-through on any background.
    QVERIFY(probed.image.hasAlphaChannel());
    QCOMPARE(qAlpha(probed.image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(probed.image.pixel(size - 1, size - 1)), 0);
}

QTEST_MAIN(ResourceLoadingTest)
#include "resource_loading_test.moc"
