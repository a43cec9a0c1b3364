// Start-up: open the data, then the window.
int main() { return 0; }
