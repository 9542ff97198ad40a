#pragma once

// Installs the windows of transactions and the master ledger in the window
// factory (ServiceWindows): the check dialog, the deposit dialog, the memo
// phrase editor and the master ledger. main() calls it once before the main
// window is made.
void registerTransactionWindows();
