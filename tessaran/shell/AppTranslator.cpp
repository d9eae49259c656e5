/*
 * Switches the program's language by loading a translation file beside the installed one, removing
 * the old translator and installing the new one. The installed translator and its code live in one
 * static state object and change together, so CurrentCode tells whether a translation is active.
 */
#include "tessaran/shell/AppTranslator.h"

#include "common/QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace tessaran {

namespace {

struct TranslatorState
{
    std::unique_ptr<QTranslator> translator;
    QString code;
};

TranslatorState &State()
{
    static TranslatorState state;
    return state;
}

// Qt's locale name of a language code: "ZH_CN" -> "zh_CN".
QString QtLocaleOf(const QString &code)
{
    return code.section(QLatin1Char('_'), 0, 0).toLower() + QLatin1Char('_') + code.section(QLatin1Char('_'), 1);
}

} // namespace

QString AppTranslator::FilePath(const QString &code)
{
    return QStringLiteral("./Resource/%1.qm").arg(code);
}

bool AppTranslator::Load(const QString &code)
{
    TranslatorState &state = State();
    auto next = std::make_unique<QTranslator>();
    // Loaded before the old translator goes, but a failure still removes the old one and leaves
    // the code empty.
    const bool loaded = next->load(FilePath(code));
    // The application keeps only a raw pointer, so the translator is removed there before reset
    // destroys it.
    if (state.translator)
        QCoreApplication::removeTranslator(state.translator.get());
    state.translator.reset();
    state.code.clear();
    // Without a translation the texts are the Chinese sources.
    QtTranslation::Load(loaded ? QtLocaleOf(code) : QStringLiteral("zh_CN"));
    if (!loaded)
        return false;
    QCoreApplication::installTranslator(next.get());
    state.translator = std::move(next);
    state.code = code;
    return true;
}

QString AppTranslator::CurrentCode()
{
    return State().code;
}

} // namespace tessaran
