// The precompiled header every test program and support file shares is made
// from this file's target; it has no code of its own.
