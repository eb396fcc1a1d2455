#pragma once

#include <QString>

// Everything in which the subsystem form and the function form differ: the type code they
// write and their captions, labels, messages, status texts and help topic.
struct CSystemNodeTexts
{
    int type = 0;
    int cancelId = 2; // the Cancel button's control number (its context help)
    QString objectName;
    QString caption;
    QString bannerHeading;
    QString nameLabel;
    QString analystLabel;
    QString refDocLabel;
    QString openedStatus;
    QString editStatus;
    QString loadFailed; // empty: an unreadable node leaves the form empty without a message
    QString nameBlank;
    QString analystBlank;
    QString approverBlank;
    QString savingStatus;
    QString addedStatus;
    QString notSavedStatus;
    QString versionQuestion;
    QString updatedStatus;
    QString updateFailed; // message; the status text is the same followed by dots
    QString cancelStatus; // empty: none
    QString helpTopic;
    QString helpStatus;

    static CSystemNodeTexts Subsystem();
    static CSystemNodeTexts Function();
};
