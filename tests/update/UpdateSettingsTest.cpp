#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

#include "update/UpdateSettings.h"

namespace {

constexpr std::int64_t MiB = 1 << 20;

// The user's settings in a folder of the test's own.
class UpdateSettingsTest : public ::testing::Test {
protected:
    UpdateSettingsTest() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path()); }

    // An empty value removes the setting.
    static void SetMaxArchiveMB(const QString& value)
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"),
                           QStringLiteral("Kalvon"));
        if (value.isEmpty()) settings.remove(QLatin1String(UpdateSettings::MaxArchiveMBKey));
        else settings.setValue(QLatin1String(UpdateSettings::MaxArchiveMBKey), value);
    }

private:
    QTemporaryDir folder_;
};

}  // namespace

// A bound of no bytes would refuse every archive as too large: a setting
// that is no positive number of megabytes takes the default bound.
TEST_F(UpdateSettingsTest, AnArchiveBoundThatIsNoPositiveNumberTakesTheDefault)
{
    const std::int64_t byDefault = UpdateSettings::DefaultMaxArchiveMB * MiB;
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", byDefault}, {"0", byDefault}, {"-3", byDefault}, {"many", byDefault}, {" 2 ", 2 * MiB}, {"1", MiB},
    };
    for (const auto& [setting, bytes] : cases) {
        SetMaxArchiveMB(QString::fromUtf8(setting));
        EXPECT_EQ(UpdateSettings::MaxArchiveBytes(), bytes) << '"' << setting << '"';
    }
}
