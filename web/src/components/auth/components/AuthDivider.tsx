export function AuthDivider({ text = "Or", className = "my-4" }: { text?: string; className?: string }) {
  return (
    <div className={`relative flex items-center justify-center ${className}`}>
      <span aria-hidden className="absolute inset-x-0 top-1/2 h-px bg-primaryBorder" />
      <span className="relative bg-primary px-2 text-xs uppercase text-tertiaryText">{text}</span>
    </div>
  );
}
