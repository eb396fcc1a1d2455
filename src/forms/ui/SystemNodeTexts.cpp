/*
 * Builds the two fixed text sets that make one CSystemNodeWindow act as the subsystem form or the
 * function form. Each factory starts from the struct's defaults and overwrites what differs. Any
 * field left unset keeps its default, and the window reads that as a choice: an empty loadFailed
 * means no message when the node cannot be read, and an empty cancelStatus means no status on
 * Cancel.
 */
#include "forms/ui/SystemNodeTexts.h"

#include "common/HelpTopics.h"
#include "model_store/System.h"

CSystemNodeTexts CSystemNodeTexts::Subsystem()
{
    CSystemNodeTexts t;
    // The type code goes into the saved record and picks the banner image.
    t.type = SystemType::Subsystem;
    // Cancel's control number, stored as a property on the button for context help; the function
    // form uses 3.
    t.cancelId = 2;
    t.objectName = QStringLiteral("subsystemWindow");
    t.caption = QStringLiteral("Toravin Model Vozezur - Subsystem Details");
    t.bannerHeading = QStringLiteral("Subsystem details");
    t.nameLabel = QStringLiteral("Subsystem  Name *");
    t.analystLabel = QStringLiteral("Risk  Analyst *");
    t.refDocLabel = QStringLiteral("Subsystem Reference Documents");
    t.openedStatus = QStringLiteral("Opens the Subsystem Details Dialog to enter details.......");
    t.editStatus = QStringLiteral("Edit the Subsystem details.........");
    // Shown as a message when an edit cannot read its node.
    t.loadFailed = QStringLiteral("Unable to retrieve the Subsystem");
    t.nameBlank = QStringLiteral("The \"Subsystem Name\" field cannot be blank");
    t.analystBlank = QStringLiteral("The \"Risk Analyst\" field cannot be blank");
    t.approverBlank = QStringLiteral("The \"Approved By\" field cannot be blank");
    t.savingStatus = QStringLiteral("Saving Subsystem Details.................");
    t.addedStatus = QStringLiteral("Subsystem Details added successfully.........");
    t.notSavedStatus =
        QStringLiteral("Subsystem Details Not Saved.Please Verify the Data.........");
    t.versionQuestion = QStringLiteral("Do you want to save the Subsystem as a new version?");
    t.updatedStatus = QStringLiteral("Subsystem Details added successfully.................");
    t.updateFailed = QStringLiteral(
        "Unable to save Subsystem details to the database. Please check the input data");
    // No cancelStatus is set here, so Cancel on the subsystem form leaves the status line as it
    // is.
    t.helpTopic = HelpTopics::AddSubsystem;
    t.helpStatus = QStringLiteral("Displays the Subsystem Window help information.........");
    return t;
}

CSystemNodeTexts CSystemNodeTexts::Function()
{
    CSystemNodeTexts t;
    t.type = SystemType::Function;
    // A different control number from the subsystem form's 2.
    t.cancelId = 3;
    t.objectName = QStringLiteral("functionWindow");
    t.caption = QStringLiteral("Toravin Model Vozezur - Function Details");
    t.bannerHeading = QStringLiteral("Function details");
    t.nameLabel = QStringLiteral("Function  Name *");
    t.analystLabel = QStringLiteral("Risk Analyst *");
    t.refDocLabel = QStringLiteral("Function Reference Documents");
    t.openedStatus = QStringLiteral("Opens the Function Details Dialog to enter details.......");
    t.editStatus = QStringLiteral("Edit the Function details.........");
    // loadFailed is left empty, so a function that cannot be read leaves the form empty without a
    // message.
    t.nameBlank = QStringLiteral("The \"Function Name\" field cannot be blank");
    t.analystBlank = QStringLiteral("The \"Risk Analyst Name\" field cannot be blank");
    t.approverBlank = QStringLiteral("The \"Approved By\" field cannot be blank");
    t.savingStatus = QStringLiteral("Saving Function Details.................");
    t.addedStatus = QStringLiteral("Function Details Added Successfully.........");
    t.notSavedStatus = QStringLiteral("Function Details Not Saved.Please Verify the Data.........");
    t.versionQuestion = QStringLiteral("Do you want to save the Function as a new version?");
    t.updatedStatus = QStringLiteral("Function Details Updated Successfully.........");
    t.updateFailed =
        QStringLiteral("Unable to update Function details. Please check the input data");
    // Only this text set has a cancel status; the window shows it before closing.
    t.cancelStatus = QStringLiteral("Close the Window.........");
    // The help topic and its status text are what OnHelp uses.
    t.helpTopic = HelpTopics::AddFunction;
    t.helpStatus = QStringLiteral("Display the Function help information  .............");
    return t;
}
