// Test helpers live in headers; this keeps the support library non-empty.
namespace kalvon_test_support {
int Anchor = 0;
}
