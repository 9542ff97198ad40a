#pragma once

// The order a list of checks and deposits is printed in, as its dialog's
// sort list offers it. Items that tie print by date and then in the order
// they were entered, so the same data always prints the same list.
enum class ItemOrder {
    ClientName, // "Client Name": by the client's name on the item
    Date,       // "Date": by the item's date
    CheckNo,    // "Check No": by check number, as text ("10" before "9")
};
