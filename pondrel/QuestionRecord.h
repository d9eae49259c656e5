#pragma once

#include <QString>

namespace pondrel {

// One multiple-choice question of the bank.
struct QuestionRecord
{
    QString id;
    QString title;
    // The options, separated by ";".
    QString content;
    // The chosen answer; a paper page starts from it.
    QString result;
    // The letters of the correct option(s).
    QString answer;
};

} // namespace pondrel
