/*
 * Keeps at most one Qt translator installed for the process. Load swaps it and CurrentLocale
 * reports it, both through the state held in State.
 */
#include "common/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

struct QtTranslationState
{
    std::unique_ptr<QTranslator> translator;
    QString locale;
};

QtTranslationState &State()
{
    static QtTranslationState state;
    return state;
}

} // namespace

QString QtTranslation::FilePath(const QString &locale)
{
    return QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_%1.qm").arg(locale));
}

bool QtTranslation::Load(const QString &locale)
{
    QtTranslationState &state = State();
    // The old translator goes first, whatever follows, so a failed load leaves none installed and
    // the locale empty.
    if (state.translator)
        QCoreApplication::removeTranslator(state.translator.get());
    state.translator.reset();
    state.locale.clear();
    // "en_US" succeeds with no translator, so CurrentLocale is empty afterwards.
    if (locale.startsWith(QLatin1String("en")))
        return true;
    auto next = std::make_unique<QTranslator>();
    if (!next->load(FilePath(locale)))
        return false;
    QCoreApplication::installTranslator(next.get());
    // The application does not take ownership, so the state must keep the translator alive while
    // it is installed.
    state.translator = std::move(next);
    state.locale = locale;
    return true;
}

QString QtTranslation::CurrentLocale()
{
    return State().locale;
}
