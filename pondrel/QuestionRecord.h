#ifndef QUESTIONRECORD_H
#define QUESTIONRECORD_H

#include <QString>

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

#endif
