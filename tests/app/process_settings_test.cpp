// SPDX-License-Identifier: MIT
// The process-wide settings made at start-up, whatever the process had before: the
// floating-point environment of the core (64-bit precision, to nearest, every exception
// masked) and SIGPIPE and SIGXFSZ ignored.

#include <cfenv>
#include <csignal>
#include <cstdint>
#include <functional>

#include <QtTest>

#include "app/process_settings.h"
#include "scoring/extended_rounding_scope.h"

using EnvironmentChange = std::function<void()>;
// Lets the function type be stored in a QVariant, as a test table's column needs.
Q_DECLARE_METATYPE(EnvironmentChange)

namespace {

// With no new action given, sigaction only reports the current one, so asking changes nothing.
bool IsIgnored(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
constexpr bool kHasX87 = true;
std::uint16_t X87ControlWord() { return scoring::ReadX87ControlWord(); }
void SetX87ControlWord(std::uint16_t word) { scoring::WriteX87ControlWord(word); }
#else
// Without an x87 the row that changes its control word still runs, as a change of nothing, and the
// check of the word is left out.
constexpr bool kHasX87 = false;
std::uint16_t X87ControlWord() { return 0; }
void SetX87ControlWord(std::uint16_t /*word*/) {}
#endif

}  // namespace

// Each row brings the process into some state, applies the settings and checks that the outcome is
// the same. The floating-point environment saved before a row is put back after it.
class ProcessSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(std::fegetenv(&before_), 0); }
    void cleanup() {
        QCOMPARE(std::fesetenv(&before_), 0);
        // Signal handling is no part of the floating-point environment and needs its own reset;
        // otherwise a later row could find the signals ignored already.
        QVERIFY(std::signal(SIGPIPE, SIG_DFL) != SIG_ERR);
        QVERIFY(std::signal(SIGXFSZ, SIG_DFL) != SIG_ERR);
    }

    void setsTheEnvironmentWhateverCameBefore_data() {
        QTest::addColumn<EnvironmentChange>("change");
        QTest::newRow("as the process starts") << EnvironmentChange([] {});
        QTest::newRow("rounding upward") << EnvironmentChange([] { std::fesetround(FE_UPWARD); });
        QTest::newRow("x87 at 53 bits, rounding toward zero") << EnvironmentChange([] {
            // Clears bits 8 to 11, then sets rounding 11 (toward zero) and precision 10 (53 bits);
            // the exception masks stay as they were.
            SetX87ControlWord(static_cast<std::uint16_t>((X87ControlWord() & ~0x0F00) | 0x0E00));
        });
        QTest::newRow("division by zero trapped, flags raised") << EnvironmentChange([] {
            feenableexcept(FE_DIVBYZERO | FE_OVERFLOW);
            // Inexact is not among the exceptions trapped above, so this leaves a raised flag and
            // no SIGFPE.
            std::feraiseexcept(FE_INEXACT);
        });
        QTest::newRow("signals at their defaults") << EnvironmentChange([] {
            QVERIFY(std::signal(SIGPIPE, SIG_DFL) != SIG_ERR);
            QVERIFY(std::signal(SIGXFSZ, SIG_DFL) != SIG_ERR);
        });
    }

    void setsTheEnvironmentWhateverCameBefore() {
        QFETCH(EnvironmentChange, change);
        change();
        app::ApplyProcessSettings();
        // Everything is read before the first check: the environment goes back at once, so that
        // Qt's comparing and reporting do not run in the one under test.
        const int rounding = std::fegetround();
        const int trapped = fegetexcept();
        const int raised = std::fetestexcept(FE_ALL_EXCEPT);
        const std::uint16_t x87 = X87ControlWord();
        std::fesetenv(&before_);

        QCOMPARE(rounding, FE_TONEAREST);
        QCOMPARE(trapped, 0);
        QCOMPARE(raised, 0);
        if (kHasX87) {
            // Precision 11 (64 bits), rounding 00 (nearest), all six exceptions masked.
            QCOMPARE(x87 & 0x0F3F, 0x033F);
        }
        // Restoring the environment above left the signals alone, so these still show what the
        // settings did.
        QVERIFY(IsIgnored(SIGPIPE));
        QVERIFY(IsIgnored(SIGXFSZ));
    }

private:
    std::fenv_t before_{};
};

QTEST_APPLESS_MAIN(ProcessSettingsTest)
#include "process_settings_test.moc"
