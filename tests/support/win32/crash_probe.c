/* Crashes on purpose. The suite runs it to prove that a crashing test
 * program ends with a failing exit code (wine's crash debugger is off),
 * so no crash in another test can pass unnoticed. */
int main(void) {
  volatile int* nowhere = 0;
  *nowhere = 1;
  return 0;
}
