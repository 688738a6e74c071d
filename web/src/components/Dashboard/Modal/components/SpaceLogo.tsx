import { useRef, useState } from 'react';
import { Icon, ImageUpdate, cn, qvImage, qvTrash } from '../../../../vestrel';
import { pickImage } from '../../Mainscreen/Profile/SideDrawer';

export interface SpaceLogoProps {
  logo?: string | null;
  name?: string | null;
  color?: string | null;
  onChange: (logo: string) => void;
  className?: string;
}

/** A space's square mark that picks, crops (1:1) or clears its logo. */
export function SpaceLogo({ logo, name, color, onChange, className }: SpaceLogoProps) {
  const input = useRef<HTMLInputElement>(null);
  const [picked, setPicked] = useState('');
  const letter = name?.trim().charAt(0).toUpperCase();

  const onPick = pickImage(setPicked);

  return (
    <div className={cn('group relative size-10 shrink-0', className)}>
      <button
        type="button"
        data-testid="space-logo"
        aria-label="logo"
        className="flex size-full items-center justify-center overflow-hidden rounded-md text-sm font-semibold text-white"
        style={logo ? undefined : { background: color ?? undefined }}
        onClick={() => input.current?.click()}
      >
        {logo ? <img data-testid="space-logo-image" src={logo} alt="" className="size-full object-cover" /> : letter || <Icon icon={qvImage} size="small" />}
      </button>
      {logo && (
        <button
          type="button"
          data-testid="space-logo-clear"
          aria-label="clear logo"
          className="absolute -right-1.5 -top-1.5 hidden size-5 items-center justify-center rounded-full bg-black/70 group-hover:flex"
          onClick={() => onChange('')}
        >
          <Icon icon={qvTrash} size="xsmall" color="white" />
        </button>
      )}
      <input ref={input} data-testid="space-logo-input" type="file" accept="image/png,image/jpeg" className="hidden" onChange={(e) => void onPick(e)} />
      {picked && <ImageUpdate variant="space" image={picked} setImage={setPicked} onChange={onChange} />}
    </div>
  );
}
