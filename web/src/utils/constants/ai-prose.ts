// How the assistant's answers are drawn: flowing prose on the primary text colour, no width limit. The first
// element of an answer has no top margin, a first and last paragraph no outer margin. Corner radii are fixed pixel
// values, not the theme's radius steps, so a theme change does not reshape answers.

const SHARED = [
  'max-w-none text-primaryText',
  '[&>:first-child]:mt-0 [&>p:first-child]:mt-0 [&>p:last-child]:mb-0',
  '[&_h1]:font-semibold [&_h2]:font-semibold [&_h3]:font-semibold [&_h4]:font-semibold',
  '[&_h1]:tracking-tight [&_h2]:tracking-tight [&_h3]:tracking-tight [&_h4]:tracking-tight',
  // The theme's base heading margins (35 px at the sides) never reach an answer.
  '[&_h1]:mx-0 [&_h2]:mx-0 [&_h3]:mx-0 [&_h4]:mx-0',
  '[&_strong]:font-semibold [&_em]:italic [&_em]:text-primaryText',
  "[&_:not(pre)>code]:bg-secondary [&_:not(pre)>code]:font-mono [&_:not(pre)>code]:font-normal [&_:not(pre)>code]:before:content-none [&_:not(pre)>code]:after:content-none",
  '[&_pre]:bg-secondary [&_pre]:text-primaryText [&_pre]:overflow-x-auto [&_pre]:border [&_pre]:border-primaryBorder',
  '[&_blockquote]:border-borderDefault [&_blockquote]:text-secondaryText [&_blockquote]:not-italic',
  '[&_ul]:list-disc [&_ol]:list-decimal',
  '[&_a]:text-accent [&_a]:underline [&_a]:decoration-1 [&_a]:underline-offset-2 [&_a:hover]:decoration-2',
  '[&_hr]:border-primaryBorder',
  '[&_table]:w-full [&_table]:border-collapse [&_thead_tr]:border-b-2 [&_thead_tr]:border-primaryBorder',
  '[&_th]:text-left [&_th]:font-semibold [&_td]:border-b [&_td]:border-borderDefault',
  '[&_img]:m-0 [&_img]:max-w-full',
];

/** Answers in the chat and the AI bar. */
export const AI_PROSE_CLASSES = [
  ...SHARED,
  'text-[16px] leading-[1.75] tracking-[-0.011em]',
  '[&_h1]:text-[22px] [&_h1]:leading-[1.4] [&_h1]:mt-8 [&_h1]:mb-3',
  '[&_h2]:text-[19px] [&_h2]:leading-[1.4] [&_h2]:mt-7 [&_h2]:mb-2.5',
  '[&_h3]:text-[17px] [&_h3]:leading-[1.5] [&_h3]:mt-6 [&_h3]:mb-2',
  '[&_h4]:text-[16px] [&_h4]:leading-[1.5] [&_h4]:mt-5 [&_h4]:mb-1.5',
  '[&_p]:my-3 [&_p]:leading-[1.75]',
  '[&_:not(pre)>code]:px-1.5 [&_:not(pre)>code]:py-0.5 [&_:not(pre)>code]:rounded-[6px] [&_:not(pre)>code]:text-[14.5px]',
  '[&_pre]:p-4 [&_pre]:rounded-[12px] [&_pre]:my-4 [&_pre]:text-[14px] [&_pre]:leading-[1.6]',
  '[&_blockquote]:border-l-[3px] [&_blockquote]:pl-4 [&_blockquote]:my-4',
  '[&_ul]:my-3 [&_ol]:my-3 [&_ul]:pl-6 [&_ol]:pl-6 [&_li]:my-1.5 [&_li]:leading-[1.75] [&_li]:pl-1 [&_li_ul]:my-1 [&_li_ol]:my-1',
  '[&_hr]:my-8',
  '[&_table]:my-4 [&_table]:text-[15px] [&_th]:px-3 [&_th]:py-2.5 [&_td]:px-3 [&_td]:py-2.5',
  '[&_img]:rounded-[8px]',
].join(' ');

/** Answers on small surfaces. */
export const AI_PROSE_COMPACT = [
  ...SHARED,
  'text-[13px] leading-[1.6] tracking-[-0.006em]',
  '[&_h1]:text-[16px] [&_h1]:leading-[1.3] [&_h1]:mt-4 [&_h1]:mb-1.5',
  '[&_h2]:text-[15px] [&_h2]:leading-[1.3] [&_h2]:mt-3.5 [&_h2]:mb-1',
  '[&_h3]:text-[14px] [&_h3]:leading-[1.4] [&_h3]:mt-3 [&_h3]:mb-1',
  '[&_h4]:text-[13px] [&_h4]:leading-[1.4] [&_h4]:mt-2.5 [&_h4]:mb-0.5',
  '[&_p]:my-1.5 [&_p]:leading-[1.6]',
  '[&_:not(pre)>code]:px-1 [&_:not(pre)>code]:py-0.5 [&_:not(pre)>code]:rounded-[4px] [&_:not(pre)>code]:text-[12px]',
  '[&_pre]:p-2.5 [&_pre]:rounded-[8px] [&_pre]:my-2 [&_pre]:text-[12px] [&_pre]:leading-[1.5]',
  '[&_blockquote]:border-l-2 [&_blockquote]:pl-3 [&_blockquote]:my-2',
  '[&_ul]:my-1.5 [&_ol]:my-1.5 [&_ul]:pl-4 [&_ol]:pl-4 [&_li]:my-0.5 [&_li]:leading-[1.6] [&_li]:pl-0.5 [&_li_ul]:my-0.5 [&_li_ol]:my-0.5',
  '[&_hr]:my-4',
  '[&_table]:my-2 [&_table]:text-[12px] [&_th]:px-2 [&_th]:py-1.5 [&_td]:px-2 [&_td]:py-1.5',
  '[&_img]:rounded-[6px]',
].join(' ');
