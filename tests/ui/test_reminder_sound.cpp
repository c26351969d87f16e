// The reminder sound: the chime built into the program, played when the home folder has no sound
// of its own, and "播放" in the sound settings, which says why when nothing can play.
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/sound.h"
#include "ui/settings/sound_dialog.h"

using fv::ui::PlayResult;

// Checks that the built-in chime is a short 16-bit mono PCM wave, then checks the sound dialog's
// 播放 button. That button plays Music/1.mp3 under the home folder when it exists and the chime
// otherwise, and each player result leads to its own message. The dialog's playSound hook is
// swapped for a lambda that records the path, relative to the home folder, and returns the row's
// result, so nothing reaches an audio device. Last, the real SoundPlayer answers NoFile for a
// missing path, and whyNotPlaying words that answer.
Q_DECLARE_METATYPE(PlayResult)

class ReminderSoundTest : public QObject {
    Q_OBJECT
private slots:
    // 16-bit mono PCM, short enough to be a reminder and not a tune.
    void builtInChimeIsAShortWave() {
        // The chime is read through QFile, so its path must open in the test run like any file.
        QFile f(fv::ui::kBuiltInChime);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        // These read little-endian fields at fixed offsets of the 44-byte canonical header and
        // check no bounds, so they are used only after the size check below.
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        // Fixed offsets hold only if the fmt chunk follows the RIFF header directly, which these
        // eight bytes prove.
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u16(20), quint16(1));  // PCM
        QCOMPARE(u16(22), quint16(1));  // mono
        QCOMPARE(u16(34), quint16(16));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        // The data chunk must fill the rest of the file exactly, so no chunk may follow it.
        QCOMPARE(qsizetype(u32(40)), wav.size() - 44);
        // Data bytes divided by the byte rate at offset 28 gives the length: for example 88200
        // bytes at 44100 Hz mono 16-bit (88200 bytes per second) is 1 second.
        const double seconds = u32(40) / double(u32(28));
        QVERIFY2(seconds > 0.5 && seconds < 2, qPrintable(QString::number(seconds)));
    }

    // Each row: whether Music/1.mp3 exists, what the player answers, what was played, the messages.
    void playTheCurrentSound_data() {
        QTest::addColumn<bool>("ownSound");
        QTest::addColumn<PlayResult>("result");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QStringList>("messages");
        // The own sound is compared relative to the home folder; the chime is compared as it
        // stands.
        const QString own = "Music/1.mp3", chime = fv::ui::kBuiltInChime;
        QTest::newRow("own sound") << true << PlayResult::Playing << own << QStringList{};
        QTest::newRow("chime") << false << PlayResult::Playing << chime << QStringList{};
        // Even when the device is missing, the dialog still hands the chime to the player exactly
        // once before reporting.
        QTest::newRow("no audio output")
            << false << PlayResult::NoAudioOutput << chime << QStringList{"没有找到可以播放声音的音频设备，无法播放！"};
        QTest::newRow("built without sound")
            << true << PlayResult::NoSoundSupport << own << QStringList{"本程序编译时没有声音支持，无法播放！"};
    }
    void playTheCurrentSound() {
        QFETCH(bool, ownSound);
        QFETCH(PlayResult, result);
        QFETCH(QString, played);
        QFETCH(QStringList, messages);
        // A fresh home for each row, so a Music folder made by one row is never seen by the next.
        fv::test::ShellHome home;
        if (ownSound) {
            QVERIFY(QDir(home.home).mkpath("Music"));
            QFile f(home.home + "Music/1.mp3");
            // The file is left empty: for the dialog to choose it, it only has to exist.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        fv::ui::MessageRecorder recorder;
        fv::TfrmSound dialog(*home.db, nullptr);
        QStringList plays;
        // The hook must be replaced before the click, or the dialog would reach the real player.
        dialog.playSound = [&](const QString& file) {
            // The home prefix is stripped so the expected paths do not depend on the temporary
            // folder; home.home already ends in a separator.
            plays << QString(file).remove(home.home);
            return result;
        };
        dialog.findChild<QPushButton*>("playButton")->click();
        // One click makes exactly one play call, whatever the result.
        QCOMPARE(plays, QStringList{played});
        QCOMPARE(recorder.messages, messages);
    }

    void playerRefusesAMissingFile() {
        fv::ui::SoundPlayer player;
        // This uses the real player with no hook, so a missing file is refused before any audio is
        // tried.
        QCOMPARE(player.play("/nonexistent/1.mp3"), PlayResult::NoFile);
        QCOMPARE(fv::ui::whyNotPlaying(PlayResult::NoFile, "/nonexistent/1.mp3"),
                 QString("没有找到声音文件 /nonexistent/1.mp3，无法播放！"));
    }
};

QTEST_MAIN(ReminderSoundTest)
#include "test_reminder_sound.moc"
