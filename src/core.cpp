// Anchor for the bundled core library.
