/*
 * Looks up user messages by number in a table fixed at compile time. LoadRES runs a binary search
 * over kEntries, which works only while the numbers rise; sortedById walks the same table during
 * compilation, and the static_assert stops the build when the order is broken.
 * MessageCatalogue::ids hands out the numbers in table order, which that check makes ascending.
 * The table is constant, so nothing has to be set up before the first call and no call affects
 * another.
 */
#include "core/MessageCatalogue.h"

#include <algorithm>
#include <iterator>

namespace {

// An entry only points at a string literal, so the table owns no memory and can be constexpr; the
// QString is made at each lookup.
struct Entry {
    // Numbers may leave gaps, as between 110 and 201, but may not repeat.
    int id;
    const char* text; // plain ASCII, exactly as shown to the user
};

// One line per message, ascending by number. Entry 301 really ends with a
// double quote, and the points of 107, 6011 and 7004 are as they stand.
constexpr Entry kEntries[] = {
    {  101, "Do you want to save changes you made in this dialog?"},
    {  102, "Are you sure you want to Cancel this Transaction?"},
    {  103, "Please Enter the Debit Amount"},
    {  104, "You must enter the Detail for this transaction."},
    {  105, "Are you sure you don't want to enter the Purpose for this Transaction?"},
    {  106, "Please enter a Numeric value in this edit box"},
    {  107, "ALERT..."},
    {  108, "Balance for this Client is"},
    {  109, "Balance for this Client is not enough to write this Check, Do you want to Continue?"},
    {  110, "Can't write Check more than the Balance for this Client"},
    {  201, "Please enter a Deposit Amount"},
    {  301, "Does the Balance on this screen match the Balance shown in your statement? If so, click Yes. If not, you should click No to return to this screen to determine why not.\""},
    {  401, "Are you sure you want to Delete this Template?"},
    {  501, "Please enter some name in the Name field"},
    {  601, "Are you sure you want to cancel this Task?"},
    {  602, "Are you sure you want to Deactivate this Client?"},
    {  603, "Please Enter a Numerical value in the Edit box!"},
    {  604, "State"},
    {  605, "Doesn't Exist in the Database"},
    {  606, "File No. can not be Empty!"},
    {  607, "Client Name can not be Empty!"},
    {  608, "City can not be Empty!"},
    {  609, "State can not be empty!"},
    {  610, "Zipcode can not be Empty!"},
    {  611, "Date Closed can't be earlier than the Date Opened!"},
    {  612, "Are you sure you don't want to enter any Deposit for this Client?"},
    {  613, "DateClosed Field is empty, would you like to enter Today's Date in the DateClosed Field?"},
    {  701, "One Instance of the Quorvale is already running!"},
    {  702, "Error"},
    {  703, "Module"},
    {  704, "Couldn't Open the Connection!"},
    {  705, "This Database doesn't seem to be a proper Database for this Version"},
    {  706, "Database name is spelled wrong or the Path specified is invalid, Please enter a valid Database name or Path"},
    {  801, "Are you sure you want to Delete this State?"},
    {  901, "Are you sure you want to cancel adding a new State?"},
    {  902, "There is already a record for the StateID you entered, please enter different ID"},
    {  903, "There is already a record for the State Name you entered, please enter different Name"},
    {  904, "State Id can't contain numbers, please check State ID"},
    {  905, "Please enter State ID"},
    {  906, "State ID should not contain any numbers, Please check the State ID"},
    {  907, "Please Enter State Name"},
    { 1001, "Can't Delete this state because there is a Client who belongs to this State"},
    { 2001, "The File"},
    { 2002, "doesn't Exist!"},
    { 2003, "File with the same name already exists, Do you want to overwrite it?"},
    { 2004, "File with the same name still Exists, Can't continue."},
    { 3001, "Could not find File"},
    { 4001, "Do you want to save this Template?"},
    { 4002, "The Template with the same name already Exists!"},
    { 4003, "Please Enter some other name for this template"},
    { 4004, "Please enter some Name for this Template!"},
    { 4005, "Please enter a Number!"},
    { 4006, "Value can not be less than 0!"},
    { 4007, "Item Height can not be Bigger than the Check Height!"},
    { 4008, "Item width can not be longer than the Check width!"},
    { 5001, "Please Enter Only Numeric Value"},
    { 6001, "Couldn't Open the Client Master!"},
    { 6002, "Couldn't Open the Client Detail!"},
    { 6003, "You are attempting to deactivate a file containing transactions that have not been cleared, are you sure you wish to do this?"},
    { 6004, "Are you sure you want to Deactivate Client"},
    { 6005, "Are you sure you want to Activate Client"},
    { 6006, "Client File No."},
    { 6007, "is Activated Successfully!"},
    { 6008, "Are you sure you want to delete this Transaction?"},
    { 6009, "Are you sure you want to Delete File"},
    { 6010, "Permanently?"},
    { 6011, "Couldn't Find the File.."},
    { 7001, "Would you like to locate the File manually?"},
    { 7002, "Please Close all the open forms before proceeding with the Backup Process"},
    { 7003, "Are you sure you want to Restore this Client?"},
    { 7004, "Could not find the file..."},
};

// Compares each entry with the one before it. Equality fails as well, so a duplicate number is
// caught: a second 605 after the first gives 605 >= 605.
constexpr bool sortedById()
{
    for (std::size_t i = 1; i < std::size(kEntries); ++i)
        if (kEntries[i - 1].id >= kEntries[i].id)
            return false;
    return true;
}
// A new message has to go in at its numeric place. A 614 belongs between 613 and 701; put after
// 7004 it would stop the build here.
static_assert(sortedById(), "message table must stay ascending by number");

} // namespace

QString Module1::LoadRES(int id, int kind)
{
    // The kind is tested before the search, so even a number that is in the table gives empty text
    // when asked for as another kind.
    if (kind != ResString)
        return QString();
    // Finds the first entry whose number is not below id, which is the match itself or the next
    // higher number.
    const auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                                     [](const Entry& e, int v) { return e.id < v; });
    // The end test must come first, since 8000 lies past the last entry and there is nothing to
    // dereference. A number in a gap is refused by the second test: 111 lands on 201, which
    // differs.
    if (it == std::end(kEntries) || it->id != id)
        return QString();
    // Latin-1 turns each byte into one character, which is exact for ASCII. A UTF-8 text with
    // accented letters would come out garbled here.
    return QString::fromLatin1(it->text);
}

QList<int> MessageCatalogue::ids()
{
    // The list is built afresh for each caller, who may change it without touching the table.
    QList<int> result;
    result.reserve(static_cast<qsizetype>(std::size(kEntries)));
    for (const Entry& e : kEntries)
        result.append(e.id);
    return result;
}
